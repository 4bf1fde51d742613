// MySQL 8's logins through stand-ins in front of the private MariaDB: every user's method
// that can log in safely does, with TLS and without; those that would send the password
// without TLS stop before it leaves, with advice; a peer that drops TLS between two
// greetings of one connect gets no more than a challenge's answer.
#include "mysql8_login_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "expected_run.h"
#include "fixtures.h"
#include "loopback_peers.h"
#include "loopback_socket.h"
#include "stand_in_channel.h"

namespace fixora {
namespace {

using faults::MysqlSection;
using faults::ReaderSection;

struct Mysql8Case {
    const char* name;
    Mysql8User user;
    bool tls;
    const char* version;
    // Empty: the export succeeds; else a part of the error.
    std::string cause;
};

void PrintTo(const Mysql8Case& c, std::ostream* os) { *os << c.name; }

class Mysql8UserTest : public Mysql8LoginTest, public ::testing::WithParamInterface<Mysql8Case> {};

const std::string kFullLogin =
    "Serwer MySQL \"127.0.0.1\" nie ma w pamięci skrótu hasła użytkownika \"druv_reader\" "
    "(metoda caching_sha2_password) i żąda pełnego logowania, które wysyła hasło; bez TLS "
    "hasła nie wysłano. Serwer zapomina te skróty przy każdym restarcie i po FLUSH "
    "PRIVILEGES. Serwer nie oferuje TLS: włącz TLS na serwerze MySQL";
const std::string kUntilThen =
    ". Do tego czasu pomaga zalogowanie się tym użytkownikiem raz na samym komputerze serwera "
    "(np. programem mysql): serwer zapamięta wtedy skrót do następnego restartu\n";
const std::string kOrNative =
    " albo nadaj użytkownikowi \"druv_reader\" metodę mysql_native_password";

TEST_P(Mysql8UserTest, LogsInOnlyWhereThePasswordStaysSafe) {
    const Mysql8Case& c = GetParam();
    if (c.tls && !faults::StandInTlsAvailable()) {
        GTEST_SKIP() << "no TLS server of the tests on this system";
    }
    const Mysql8StandIn stand_in(server_.port, Options(c.user, c.tls, c.version));
    const faults::RunResult run = Run(Through(stand_in), 60);
    ExpectPasswordOffTheWire(stand_in);
    ExpectPasswordNowhere(run, server_.password);
    if (c.cause.empty()) {
        ExpectExported(run);
        if (c.tls) {
            EXPECT_GE(stand_in.TlsLogins(), 1);
        }
        return;
    }
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.lines(), test::Concat(test::ConnectLog("db_0", "Serwer", "MySQL", false),
                                        {test::kConnectFailedLine}));
    EXPECT_NE(run.err.find(c.cause), std::string::npos) << run.err;
    ExpectWorkingFolderAsBefore();
    // The login's packet, with its answer to the challenge, and nothing after it.
    for (const auto& packets : stand_in.LoginPackets()) EXPECT_LE(packets.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, Mysql8UserTest,
    ::testing::Values(
        Mysql8Case{"NativeWithoutTls", Mysql8User::Native, false, "8.0.36", {}},
        Mysql8Case{"NativeOverTls", Mysql8User::Native, true, "8.0.36", {}},
        Mysql8Case{"CachedSha2WithoutTls", Mysql8User::CachedSha2, false, "8.0.36", {}},
        Mysql8Case{"CachedSha2OverTls", Mysql8User::CachedSha2, true, "8.0.36", {}},
        Mysql8Case{"FullLoginOverTls", Mysql8User::UncachedSha2, true, "8.0.36", {}},
        Mysql8Case{"Sha256OverTls", Mysql8User::Sha256, true, "8.0.36", {}},
        Mysql8Case{"FullLoginWithoutTls", Mysql8User::UncachedSha2, false, "8.0.36",
                   kFullLogin + kOrNative + kUntilThen},
        // MySQL 8.4 ships mysql_native_password disabled: TLS is the advice.
        Mysql8Case{"FullLoginWithoutTlsOn84", Mysql8User::UncachedSha2, false, "8.4.3",
                   kFullLogin + kUntilThen},
        Mysql8Case{"Sha256WithoutTls", Mysql8User::Sha256, false, "8.0.36",
                   "Serwer MySQL \"127.0.0.1\" żąda od użytkownika \"druv_reader\" logowania "
                   "metodą sha256_password, która wysyła hasło; bez TLS hasła nie wysłano. "
                   "Serwer nie oferuje TLS: włącz TLS na serwerze MySQL" +
                       kOrNative + "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A peer that offers TLS in its first greeting and not in its second, as one that strips TLS
// from the connection would. It refuses the TLS handshake with a protocol alert, plays one
// login method's first step on every connection, and keeps every packet it receives.
class DowngradingPeer {
  public:
    // method: the one its greeting names; reply: its answer to the client's login packet
    // ("" for none), after which it refuses the login.
    DowngradingPeer(std::string method, std::string reply)
        : listener_(true), method_(std::move(method)), reply_(std::move(reply)) {
        thread_ = std::thread([this] { Serve(); });
    }
    ~DowngradingPeer() { Join(); }
    DowngradingPeer(const DowngradingPeer&) = delete;
    DowngradingPeer& operator=(const DowngradingPeer&) = delete;

    const std::string& port() const { return listener_.port(); }
    // The packets each connection received, once the conversation is over.
    std::vector<std::vector<std::string>> Join() {
        if (thread_.joinable()) thread_.join();
        return connections_;
    }

  private:
    static std::string Packet(unsigned char sequence, const std::string& payload) {
        std::string packet(4, '\0');
        packet[0] = static_cast<char>(payload.size() & 0xff);
        packet[1] = static_cast<char>(payload.size() >> 8);
        packet[3] = static_cast<char>(sequence);
        return packet + payload;
    }

    std::string GreetingNaming(bool tls) const {
        std::string greeting = faults::Greeting(tls ? faults::Offer::Tls : faults::Offer::Plain);
        const std::string native = std::string("mysql_native_password") + '\0';
        greeting.replace(greeting.size() - native.size(), native.size(), method_ + '\0');
        greeting[0] = static_cast<char>(greeting.size() - 4);
        return greeting;
    }

    // The next whole packet within timeout_ms of each other byte, into packets.
    static bool Next(faults::Socket client, std::string& pending, std::vector<std::string>& packets,
                     unsigned char& sequence, int timeout_ms) {
        const auto size = [&] {
            return static_cast<std::size_t>(static_cast<unsigned char>(pending[0]) |
                                            static_cast<unsigned char>(pending[1]) << 8);
        };
        while (pending.size() < 4 || pending.size() < 4 + size()) {
            if (!faults::Readable(client, timeout_ms)) return false;
            char buffer[4096];
            const long got = faults::Receive(client, buffer, sizeof buffer);
            if (got <= 0) return false;
            pending.append(buffer, static_cast<std::size_t>(got));
        }
        sequence = static_cast<unsigned char>(pending[3]);
        packets.push_back(pending.substr(4, size()));
        pending.erase(0, 4 + size());
        return true;
    }

    void Serve() {
        for (int connection = 0; connection < 2; ++connection) {
            const faults::Socket client = listener_.Accept(connection == 0 ? 20000 : 3000);
            if (!faults::Valid(client)) return;
            const std::string greeting = GreetingNaming(connection == 0);
            faults::Send(client, greeting.data(), greeting.size());
            connections_.emplace_back();
            std::vector<std::string>& packets = connections_.back();
            std::string pending;
            unsigned char sequence = 0;
            if (Next(client, pending, packets, sequence, 5000)) {
                if (packets[0].size() == 32 && (packets[0][1] & 0x08)) {
                    // A TLS request: a protocol-version alert for its handshake.
                    const std::string alert("\x15\x03\x01\x00\x02\x02\x46", 7);
                    faults::Send(client, alert.data(), alert.size());
                    while (faults::Readable(client, 1000)) {
                        char buffer[4096];
                        if (faults::Receive(client, buffer, sizeof buffer) <= 0) break;
                    }
                } else {
                    if (!reply_.empty()) {
                        const std::string step = Packet(++sequence, reply_);
                        faults::Send(client, step.data(), step.size());
                        Next(client, pending, packets, sequence, 2000);
                    }
                    const std::string denied =
                        Packet(++sequence, std::string("\xff\x15\x04#28000Access denied"));
                    faults::Send(client, denied.data(), denied.size());
                    while (Next(client, pending, packets, sequence, 1000)) {
                    }
                }
            }
            faults::CloseSocket(client);
        }
    }

    faults::LoopbackPort listener_;
    std::string method_;
    std::string reply_;
    std::vector<std::vector<std::string>> connections_;
    std::thread thread_;
};

// The size of the answer to the challenge in a client's login packet, after the user's name.
std::size_t AnswerSize(const std::string& login) {
    const std::size_t user_end = login.find('\0', 32);
    return user_end + 1 < login.size() ? static_cast<unsigned char>(login[user_end + 1]) : 0;
}

struct DowngradeCase {
    const char* name;
    std::string method;  // the greeting's
    std::string reply;   // to the login packet
    // The answers to challenges on the last connection: in its login packet, then after.
    std::vector<std::size_t> answers;
    // The text: the program stopped the login as tampered with, or the server's refusal.
    std::string cause;
};

void PrintTo(const DowngradeCase& c, std::ostream* os) { *os << c.name; }

class MysqlDowngradeTest : public MysqlFaultTest,
                           public ::testing::WithParamInterface<DowngradeCase> {};

const std::string kNonce = "abcdefghijklmnopqrst";
const std::string kTampered =
    "Przy pierwszym połączeniu serwer oferował TLS, a przy ponownym już nie: ktoś mógł "
    "ingerować w połączenie. Nie łącz się, dopóki administrator sieci i serwera tego nie "
    "sprawdzi\n";

std::string SwitchTo(const std::string& method, const std::string& data) {
    return "\xfe" + method + '\0' + data;
}

TEST_P(MysqlDowngradeTest, GivesNoMoreThanAnAnswerToTheChallenge) {
    const DowngradeCase& c = GetParam();
    DowngradingPeer peer(c.method, c.reply);
    MysqlSection section = ReaderSection(server_);
    section.hostname = "127.0.0.1";
    section.port = peer.port();
    section.password = "Tajne-haslo-8472";
    const faults::RunResult run = Run(section, 40);
    const std::vector<std::vector<std::string>> connections = peer.Join();
    ASSERT_FALSE(connections.empty()) << run.err;
    for (const auto& packets : connections)
        for (const std::string& packet : packets)
            EXPECT_EQ(packet.find(section.password), std::string::npos);
    const std::vector<std::string>& last = connections.back();
    std::vector<std::size_t> answers;
    if (!last.empty()) answers.push_back(AnswerSize(last[0]));
    for (std::size_t i = 1; i < last.size(); ++i) answers.push_back(last[i].size());
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(c.cause), std::string::npos) << run.err;
    ExpectPasswordNowhere(run, section.password);
    ExpectWorkingFolderAsBefore();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MysqlDowngradeTest,
    ::testing::Values(
        DowngradeCase{"Native", "mysql_native_password", "", {20}, "nie przyjął użytkownika"},
        // The scramble, then the full login that would send the password.
        DowngradeCase{"CachingSha2", "caching_sha2_password", "\x01\x04", {32}, kTampered},
        DowngradeCase{"Sha256", "sha256_password", "", {}, kTampered},
        DowngradeCase{"SwitchToSha256",
                      "caching_sha2_password",
                      SwitchTo("sha256_password", kNonce + '\0'),
                      {32},
                      kTampered},
        DowngradeCase{"SwitchToClearPassword",
                      "mysql_native_password",
                      SwitchTo("mysql_clear_password", kNonce + '\0'),
                      {20},
                      "żąda logowania metodą, która może wysłać hasło bez zabezpieczenia; hasła "
                      "nie wysłano"},
        DowngradeCase{"SwitchToDialog",
                      "mysql_native_password",
                      SwitchTo("dialog", "\x04Password: "),
                      {20},
                      "żąda logowania metodą, która może wysłać hasło bez zabezpieczenia; hasła "
                      "nie wysłano"},
        // Its signature of the challenge: 64 bytes.
        DowngradeCase{"SwitchToEd25519",
                      "mysql_native_password",
                      SwitchTo("client_ed25519", kNonce + "0123456789ab"),
                      {20, 64},
                      "nie przyjął użytkownika"}),
    [](const auto& info) { return std::string(info.param.name); });

// A user who may log in but not read the database: what to check, and whom to ask for the
// right, since the operator cannot grant it.
TEST_F(Mysql8LoginTest, DatabaseWithoutRightAsksTheAdministrator) {
    faults::AdminConnection admin(server_);
    for (const char* host : {"127.0.0.1", "localhost"})
        admin.Execute(std::string("CREATE USER IF NOT EXISTS 'druv_no_rights'@'") + host +
                      "' IDENTIFIED BY 'Haslo-bez-praw-1'");
    MysqlSection section = ReaderSection(server_);
    section.username = "druv_no_rights";
    section.password = "Haslo-bez-praw-1";
    const faults::RunResult run = Run(section, 60);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("Użytkownik \"druv_no_rights\" nie ma dostępu do bazy \"" +
                           section.database + "\" na serwerze MySQL \"" + section.hostname +
                           "\": sprawdź klucze database i username w sekcji db_0 pliku "
                           "config.ini. Jeśli są właściwe, poproś administratora serwera MySQL o "
                           "prawo SELECT do tej bazy dla tego użytkownika (Access denied for user"),
              std::string::npos)
        << run.err;
    ExpectPasswordNowhere(run, section.password);
    ExpectWorkingFolderAsBefore();
}

// A session that MySQL 8.0.24 and later closed for idleness answers the ping before the
// export with 4031: a dropped connection, opened again with the same section.
TEST_F(Mysql8LoginTest, SessionClosedForIdlenessIsOpenedAgain) {
    Mysql8Options options = Options(Mysql8User::Native, false);
    options.idle_at_first_ping = true;
    const Mysql8StandIn stand_in(server_.port, options);
    const faults::RunResult run = Run(Through(stand_in), 60);
    ExpectExported(run);
    EXPECT_EQ(stand_in.Connections(), 2);
}

}  // namespace
}  // namespace fixora
