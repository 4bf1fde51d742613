#include "mysql8_stand_in.h"

#include <cstdint>

#include "sha256.h"

namespace fixora::faults {
namespace {

constexpr std::uint32_t kClientMysql = 0x1;
constexpr std::uint32_t kConnectWithDb = 0x8;
constexpr std::uint32_t kClientSsl = 0x800;
constexpr std::uint32_t kSecureConnection = 0x8000;
constexpr std::uint32_t kPluginAuth = 0x80000;
constexpr std::uint32_t kConnectAttrs = 0x100000;
constexpr std::uint32_t kLenencAuthData = 0x200000;
constexpr int kPatienceMs = 10000;

std::uint32_t Little(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    return value;
}

std::string LittleBytes(std::uint32_t value, int size) {
    std::string bytes;
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xff);
    return bytes;
}

std::string Packet(unsigned char sequence, const std::string& payload) {
    return LittleBytes(static_cast<std::uint32_t>(payload.size()), 3) +
           static_cast<char>(sequence) + payload;
}

std::string ErrorPayload(unsigned code, const std::string& state, const std::string& text) {
    return "\xff" + LittleBytes(code, 2) + "#" + state + text;
}

// Whole packets out of a byte stream.
class Packets {
  public:
    template <typename Receive>
    bool Next(Receive&& receive, std::string& payload, unsigned char& sequence) {
        while (pending_.size() < 4 || pending_.size() < 4 + Little(pending_, 0, 3)) {
            char buffer[65536];
            const long got = receive(buffer, sizeof buffer);
            if (got <= 0) return false;
            pending_.append(buffer, static_cast<std::size_t>(got));
        }
        const std::size_t size = Little(pending_, 0, 3);
        sequence = static_cast<unsigned char>(pending_[3]);
        payload = pending_.substr(4, size);
        pending_.erase(0, 4 + size);
        return true;
    }
    // Bytes past the whole packets taken so far.
    std::string Rest() {
        std::string rest;
        rest.swap(pending_);
        return rest;
    }

  private:
    std::string pending_;
};

// caching_sha2_password's scramble: SHA256(p) XOR SHA256(SHA256(SHA256(p)), nonce).
std::string CachingSha2Scramble(const std::string& password, const std::string& nonce) {
    const auto text = [](const Sha256Digest& digest) {
        return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
    };
    const std::string once = text(Sha256({password}));
    const std::string salted = text(Sha256({text(Sha256({once})), nonce}));
    std::string scramble(once.size(), '\0');
    for (std::size_t i = 0; i < once.size(); ++i)
        scramble[i] = static_cast<char>(once[i] ^ salted[i]);
    return scramble;
}

// The parts of a client's login packet the stand-in needs.
struct LoginPacket {
    std::uint32_t capabilities = 0;
    std::string max_packet_and_collation;  // 5 bytes
    std::string user;
    std::string auth;
    std::string method;
};

bool ParseLogin(const std::string& payload, LoginPacket& login) {
    if (payload.size() < 33) return false;
    login.capabilities = Little(payload, 0, 4);
    login.max_packet_and_collation = payload.substr(4, 5);
    std::size_t at = 32;
    const std::size_t user_end = payload.find('\0', at);
    if (user_end == std::string::npos) return false;
    login.user = payload.substr(at, user_end - at);
    at = user_end + 1;
    if (at >= payload.size()) return false;
    std::size_t auth_size = 0;
    if (login.capabilities & (kLenencAuthData | kSecureConnection)) {
        auth_size = static_cast<unsigned char>(payload[at]);  // short: below 251
        ++at;
    } else {
        auth_size = payload.find('\0', at) - at;
    }
    login.auth = payload.substr(at, auth_size);
    at += auth_size;
    if (login.capabilities & kConnectWithDb) at = payload.find('\0', at) + 1;
    if (login.capabilities & kPluginAuth && at < payload.size())
        login.method = payload.substr(at, payload.find('\0', at) - at);
    return true;
}

}  // namespace

struct Mysql8StandIn::Connection {
    std::size_t index = 0;
    std::string nonce;
    Packets from_client;
    Packets from_server;
};

Mysql8StandIn::Mysql8StandIn(std::string server_port, Mysql8Options options)
    : server_port_(std::move(server_port)), options_(std::move(options)), listener_(true) {
    acceptor_ = std::thread([this] { Accept(); });
}

Mysql8StandIn::~Mysql8StandIn() {
    stop_ = true;
    acceptor_.join();
    for (std::thread& thread : threads_) thread.join();
}

std::vector<std::string> Mysql8StandIn::Wire() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return wire_;
}

std::vector<std::vector<std::string>> Mysql8StandIn::LoginPackets() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return packets_;
}

void Mysql8StandIn::Accept() {
    while (!stop_) {
        const Socket client = listener_.Accept(50);
        if (!Valid(client)) continue;
        std::size_t index = 0;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            index = wire_.size();
            wire_.emplace_back();
            packets_.emplace_back();
        }
        ++connections_;
        threads_.emplace_back([this, client, index] { Serve(client, index); });
    }
}

void Mysql8StandIn::Serve(Socket client, std::size_t index) {
    Connection connection;
    connection.index = index;
    const Socket server = ConnectLoopback(server_port_);
    ClientChannel plain(client);
    ClientChannel* channel = &plain;
    std::unique_ptr<ClientChannel> tls;
    if (Valid(server) && Login(connection, channel, tls, server))
        PassThrough(connection, *channel, server);
    tls.reset();
    if (Valid(server)) CloseSocket(server);
    CloseSocket(client);
}

bool Mysql8StandIn::Login(Connection& connection, ClientChannel*& channel,
                          std::unique_ptr<ClientChannel>& tls, Socket server) {
    const auto from_server = [&](char* buffer, std::size_t size) -> long {
        if (!Readable(server, kPatienceMs)) return 0;
        return Receive(server, buffer, size);
    };
    const auto from_client = [&](char* buffer, std::size_t size) -> long {
        const long got = channel->Receive(buffer, size, kPatienceMs);
        if (got > 0 && !channel->Tls()) {
            const std::lock_guard<std::mutex> lock(mutex_);
            wire_[connection.index].append(buffer, static_cast<std::size_t>(got));
        }
        return got;
    };
    const auto client_packet = [&](std::string& payload, unsigned char& sequence) {
        if (!connection.from_client.Next(from_client, payload, sequence)) return false;
        const std::lock_guard<std::mutex> lock(mutex_);
        packets_[connection.index].push_back(payload);
        return true;
    };
    const auto to_server = [&](unsigned char sequence, const std::string& payload) {
        return ClientChannel(server).SendAll(Packet(sequence, payload));
    };

    // MariaDB's greeting, told as MySQL 8 tells it: its scramble, its capabilities as a
    // MySQL server's, TLS as the case has it, and caching_sha2_password named.
    std::string greeting;
    unsigned char sequence = 0;
    if (!connection.from_server.Next(from_server, greeting, sequence)) return false;
    std::size_t at = greeting.find('\0', 1) + 1;
    const std::string thread_id = greeting.substr(at, 4);
    const std::string nonce_start = greeting.substr(at + 4, 8);
    at += 4 + 8 + 1;
    std::uint32_t low = Little(greeting, at, 2);
    const std::string collation_and_status = greeting.substr(at + 2, 3);
    const std::uint32_t high = Little(greeting, at + 5, 2);
    const std::string nonce_end = greeting.substr(at + 7 + 1 + 10, 12);
    connection.nonce = nonce_start + nonce_end;
    low = (low | kClientMysql) & ~kClientSsl;
    if (options_.tls) low |= kClientSsl;
    const std::string mysql8 = "\x0a" + options_.version + '\0' + thread_id + nonce_start + '\0' +
                               LittleBytes(low, 2) + collation_and_status + LittleBytes(high, 2) +
                               static_cast<char>(21) + std::string(10, '\0') + nonce_end + '\0' +
                               "caching_sha2_password" + '\0';
    if (!channel->SendAll(Packet(0, mysql8))) return false;

    std::string payload;
    if (!client_packet(payload, sequence)) return false;
    if (payload.size() == 32 && (Little(payload, 0, 4) & kClientSsl)) {
        if (!options_.tls) return false;
        tls = AcceptTls(channel->socket());
        if (!tls) return false;
        channel = tls.get();
        ++tls_logins_;
        if (!client_packet(payload, sequence)) return false;
    }
    LoginPacket login;
    if (!ParseLogin(payload, login)) return false;
    // Inside TLS the client counts its request for it.
    const unsigned char shift = channel->Tls() ? 1 : 0;

    if (options_.user == Mysql8User::Native) {
        // MariaDB switches to the user's method as MySQL 8 does, seeing another named.
        std::string to_mariadb =
            LittleBytes(login.capabilities & ~kClientSsl, 4) + payload.substr(4);
        if (!to_server(static_cast<unsigned char>(sequence - shift), to_mariadb)) return false;
        for (;;) {
            std::string answer;
            unsigned char answer_sequence = 0;
            if (!connection.from_server.Next(from_server, answer, answer_sequence)) return false;
            if (!channel->SendAll(
                    Packet(static_cast<unsigned char>(answer_sequence + shift), answer)))
                return false;
            if (!answer.empty() && (answer[0] == '\0' || answer[0] == '\xff'))
                return answer[0] == '\0';
            if (!client_packet(payload, sequence)) return false;
            if (!to_server(static_cast<unsigned char>(sequence - shift), payload)) return false;
        }
    }

    // The stand-in's own login: the fast path, the full login, or sha256_password's.
    unsigned char next = static_cast<unsigned char>(sequence + 1);
    const auto deny = [&] {
        channel->SendAll(Packet(
            next, ErrorPayload(1045, "28000", "Access denied for user '" + login.user + "'")));
        return false;
    };
    if (options_.user == Mysql8User::CachedSha2) {
        if (login.auth != CachingSha2Scramble(options_.password, connection.nonce)) return deny();
        if (!channel->SendAll(Packet(next++, "\x01\x03"))) return false;
    } else {
        const std::string request =
            options_.user == Mysql8User::UncachedSha2
                ? std::string("\x01\x04")
                : "\xfe" + std::string("sha256_password") + '\0' + connection.nonce + '\0';
        if (!channel->SendAll(Packet(next, request))) return false;
        if (!client_packet(payload, sequence)) return false;
        next = static_cast<unsigned char>(sequence + 1);
        if (payload != options_.password + '\0') return deny();
    }
    // On MariaDB: the relay's user, with the client's capabilities and collation.
    const std::uint32_t capabilities =
        login.capabilities & ~(kClientSsl | kConnectAttrs | kConnectWithDb);
    std::string relay = LittleBytes(capabilities, 4) + login.max_packet_and_collation +
                        std::string(23, '\0') + options_.relay_user + '\0' + '\0';
    if (capabilities & kPluginAuth) relay += std::string("mysql_native_password") + '\0';
    if (!to_server(1, relay)) return false;
    std::string answer;
    if (!connection.from_server.Next(from_server, answer, sequence)) return false;
    if (!channel->SendAll(Packet(next, answer))) return false;
    return !answer.empty() && answer[0] == '\0';
}

void Mysql8StandIn::PassThrough(Connection& connection, ClientChannel& channel, Socket server) {
    ClientChannel to_server(server);
    std::string from_client = connection.from_client.Rest();
    const std::string early = connection.from_server.Rest();
    if (!early.empty() && !channel.SendAll(early)) return;
    bool first_ping = options_.idle_at_first_ping && connection.index == 0;
    char buffer[65536];
    while (!stop_) {
        const long got = channel.Receive(buffer, sizeof buffer, 2);
        if (got < 0) return;
        // Asked after each read: nothing that came once Stall() returned goes on.
        if (stalled_) continue;
        from_client.append(buffer, static_cast<std::size_t>(got));
        while (from_client.size() >= 4 && from_client.size() >= 4 + Little(from_client, 0, 3)) {
            const std::size_t size = Little(from_client, 0, 3);
            if (first_ping && size == 1 && from_client[3] == '\0' && from_client[4] == '\x0e') {
                channel.SendAll(Packet(
                    1, ErrorPayload(4031, "HY000",
                                    "The client was disconnected by the server because of "
                                    "inactivity. See wait_timeout and interactive_timeout for "
                                    "configuring this behavior.")));
                return;
            }
            if (!to_server.SendAll(from_client.substr(0, 4 + size))) return;
            from_client.erase(0, 4 + size);
        }
        if (Readable(server, 2)) {
            const long answer = Receive(server, buffer, sizeof buffer);
            if (answer <= 0) return;
            if (stalled_) continue;
            if (!channel.SendAll(std::string(buffer, static_cast<std::size_t>(answer)))) return;
        }
    }
}

}  // namespace fixora::faults
