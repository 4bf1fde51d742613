/*
 * Relays each accepted client to the real server on loopback, one thread per connection, rewriting
 * the client's side on the way: with knows_utf8mb4 false a utf8mb4 collation in the login becomes
 * latin1, and a query that matches a rule gets the rule's error packet or is swapped for its
 * statement. The server's greeting is held until complete and loses its TLS bit, so the traffic
 * stays readable. Queries are recorded under mutex_ for Statements(); stalled_ drops both
 * directions, and stop_ ends the acceptor and relays, which the destructor joins.
 */
#include "server_stand_in.h"

#include <algorithm>
#include <cctype>

namespace fixora::faults {
namespace {

constexpr unsigned char kComQuery = 0x03;
constexpr unsigned kClientSsl = 0x0800;
// latin1_swedish_ci: the default character set of MySQL 5.1 and 5.5.
constexpr unsigned char kLatin1 = 8;

// Little-endian three-byte length of the packet at the front; callers check for four bytes first.
// Bytes 2c 01 00 give 300.
std::size_t PacketLength(const std::string& bytes) {
    return static_cast<unsigned char>(bytes[0]) |
           static_cast<std::size_t>(static_cast<unsigned char>(bytes[1])) << 8 |
           static_cast<std::size_t>(static_cast<unsigned char>(bytes[2])) << 16;
}

// Header of length (low byte first) then sequence: a 300-byte payload at sequence 0 gets 2c 01 00
// 00.
std::string Packet(unsigned char sequence, const std::string& payload) {
    std::string packet(4, '\0');
    packet[0] = static_cast<char>(payload.size() & 0xff);
    packet[1] = static_cast<char>(payload.size() >> 8 & 0xff);
    packet[2] = static_cast<char>(payload.size() >> 16 & 0xff);
    packet[3] = static_cast<char>(sequence);
    return packet + payload;
}

// Send may take only part of the bytes, so it loops; an error or a zero return gives false.
bool SendAll(Socket socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const long n = Send(socket, bytes.data() + sent, bytes.size() - sent);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The collations of utf8mb4 that fit the login's one byte.
bool IsUtf8mb4Collation(unsigned char id) {
    return id == 45 || id == 46 || (id >= 224 && id <= 247);
}

}  // namespace

StatementRule RefusedReadOnlySnapshot() {
    return {"READ ONLY",
            1064,
            "42000",
            "You have an error in your SQL syntax; check the manual that corresponds to your "
            "MySQL server version for the right syntax to use near ', READ ONLY' at line 1",
            {}};
}

StatementRule UnknownLockWaitTimeout() {
    return {"lock_wait_timeout", 1193, "HY000", "Unknown system variable 'lock_wait_timeout'", {}};
}

StatementRule UnknownUtf8mb4() {
    return {"utf8mb4", 1115, "42000", "Unknown character set: 'utf8mb4'", {}};
}

// The acceptor thread starts in the body, after every member it reads has been set.
ServerStandIn::ServerStandIn(std::string server_port, std::vector<StatementRule> rules,
                             bool knows_utf8mb4)
    : server_port_(std::move(server_port)),
      rules_(std::move(rules)),
      knows_utf8mb4_(knows_utf8mb4),
      listener_(true) {
    acceptor_ = std::thread([this] { Accept(); });
}

// The acceptor is joined before the relays because it alone adds to relays_; once it has ended,
// the vector no longer changes.
ServerStandIn::~ServerStandIn() {
    stop_ = true;
    acceptor_.join();
    for (std::thread& relay : relays_) relay.join();
}

std::vector<std::string> ServerStandIn::Statements() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return statements_;
}

void ServerStandIn::Accept() {
    while (!stop_) {
        const Socket client = listener_.Accept(50);
        if (!Valid(client)) continue;
        // Counted before the relay starts, so Connections() already includes a client whose relay
        // has not begun.
        ++connections_;
        relays_.emplace_back([this, client] { Relay(client); });
    }
}

bool ServerStandIn::FromClient(std::string& pending, Socket client, Socket server,
                               bool& logged_in) {
    // Only whole packets are handled: with 7 bytes pending and a length of 5, 9 are needed, so the
    // bytes wait for the next read.
    while (pending.size() >= 4 && pending.size() >= 4 + PacketLength(pending)) {
        const std::size_t length = PacketLength(pending);
        const auto sequence = static_cast<unsigned char>(pending[3]);
        std::string payload = pending.substr(4, length);
        pending.erase(0, 4 + length);
        // The first complete packet from the client is taken as its login.
        if (!logged_in) {
            // The login packet: capabilities (4), packet size (4), then the collation.
            logged_in = true;
            if (!knows_utf8mb4_ && payload.size() > 8 &&
                IsUtf8mb4Collation(static_cast<unsigned char>(payload[8])))
                payload[8] = static_cast<char>(kLatin1);
        } else if (sequence == 0 && !payload.empty() &&
                   static_cast<unsigned char>(payload[0]) == kComQuery) {
            // Recorded before any rule is applied, so refused statements appear in Statements()
            // too.
            const std::string sql = payload.substr(1);
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                statements_.push_back(sql);
            }
            // The first rule in order whose text appears in the statement, ignoring case, wins.
            const auto rule = std::find_if(rules_.begin(), rules_.end(), [&](const auto& r) {
                return Lower(sql).find(Lower(r.holding)) != std::string::npos;
            });
            // An error packet: 0xff, the code low byte first (1064 gives 28 04), '#', the state,
            // the message, sent as sequence 1 in reply to the query's 0; the server never sees the
            // statement.
            if (rule != rules_.end() && rule->code != 0) {
                std::string error = "\xff";
                error += static_cast<char>(rule->code & 0xff);
                error += static_cast<char>(rule->code >> 8 & 0xff);
                error += "#" + rule->state + rule->message;
                if (!SendAll(client, Packet(1, error))) return false;
                continue;
            }
            // A rule with code 0 keeps the sequence and swaps the SQL.
            if (rule != rules_.end()) payload = static_cast<char>(kComQuery) + rule->instead;
        }
        if (!SendAll(server, Packet(sequence, payload))) return false;
    }
    return true;
}

void ServerStandIn::Relay(Socket client) {
    // If this connection fails, the loop never runs and the client is simply closed.
    const Socket server = ConnectLoopback(server_port_);
    std::string from_client;
    std::string greeting;
    bool greeted = false;
    bool logged_in = false;
    char buffer[65536];
    while (Valid(server) && !stop_) {
        if (Readable(client, 2)) {
            const long got = Receive(client, buffer, sizeof buffer);
            if (got <= 0) break;
            from_client.append(buffer, static_cast<std::size_t>(got));
            // Asked after the read: nothing that came once Stall() returned goes on.
            if (!stalled_ && !FromClient(from_client, client, server, logged_in)) break;
        }
        if (Readable(server, 2)) {
            const long got = Receive(server, buffer, sizeof buffer);
            if (got <= 0) break;
            // While stalled, the server's bytes are read and dropped.
            if (stalled_) continue;
            if (greeted) {
                if (!SendAll(client, std::string(buffer, static_cast<std::size_t>(got)))) break;
                continue;
            }
            greeting.append(buffer, static_cast<std::size_t>(got));
            if (greeting.size() < 4 || greeting.size() < 4 + PacketLength(greeting)) continue;
            // No TLS offered: the stand-in reads the statements. After the version's text:
            // the connection id (4), the scramble's start (8), a filler, the capabilities.
            const std::size_t version_end = greeting.find('\0', 5);
            // The version text starts at byte 5, after the header and protocol byte. With
            // version_end 10, capabilities start at 24, and CLIENT_SSL (0x0800) is bit 0x08 of
            // byte 25.
            const std::size_t capabilities = version_end + 1 + 4 + 8 + 1;
            if (version_end != std::string::npos && capabilities + 1 < greeting.size())
                greeting[capabilities + 1] =
                    static_cast<char>(greeting[capabilities + 1] & ~(kClientSsl >> 8));
            greeted = true;
            if (!SendAll(client, greeting)) break;
        }
    }
    if (Valid(server)) CloseSocket(server);
    CloseSocket(client);
}

}  // namespace fixora::faults
