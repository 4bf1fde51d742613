// DRUV on a MySQL server, through the headless runner: each connection fault gives
// a clear error and never shows the password; a user with SELECT rights only
// exports everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "complete_export.h"
#include "errors.h"
#include "expected_run.h"
#include "export_run.h"
#include "fault_support.h"
#include "file_paths.h"
#include "files.h"
#include "fixtures.h"
#include "loopback_peers.h"
#include "loopback_socket.h"
#include "mariadb_server.h"
#include "mysql_fault_support.h"
#include "mysql_fault_test.h"
#include "server_stand_in.h"
#include "source.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

using faults::AcceptClient;
using faults::BindLoopback;
using faults::CloseSocket;
using faults::Greeting;
using faults::HangingUpServer;
using faults::kNoSocket;
using faults::LoopbackPort;
using faults::MysqlConfig;
using faults::MysqlSection;
using faults::Readable;
using faults::ReaderSection;
using faults::Receive;
using faults::Send;
using faults::ServerStandIn;
using faults::Socket;
using faults::StatementRule;
using faults::TricklingServer;
using faults::Valid;

// A public RSA key of the fake servers, for the logins that ask the server for one.
constexpr const char* kFakeServerKey =
    "-----BEGIN PUBLIC KEY-----\n"
    "MIGfMA0GCSqGSIb3DQEBAQUAA4GNADCBiQKBgQC+VNq/97hbwRfbmRmjqbsowl+q\n"
    "q1B1Fk049Qoaa7BLiJSlstCz6snsbHbCSmhvNLNjcnFjDpl430rqShcJCaW58BU+\n"
    "UIT5K+wQImrzJ0Ltogjm5VvuXmHSQL2y7yN1dwnEzGsyp+MRfXeF6TE8UAFLXZbo\n"
    "b4Ux273V6Bp8qEvUVQIDAQAB\n"
    "-----END PUBLIC KEY-----\n";

// A loopback peer that greets one client as a server would, answers its login with a
// request to switch to another login method, and keeps every byte the client sends. It
// plays the method on: a full login for caching_sha2_password, its key for any request of
// the server's key.
class LoginSwitchServer {
  public:
    // request: the switch packet's payload.
    LoginSwitchServer(faults::Offer offer, std::string request)
        : listener_(true), offer_(offer), request_(std::move(request)) {
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoginSwitchServer() { Received(); }
    LoginSwitchServer(const LoginSwitchServer&) = delete;
    LoginSwitchServer& operator=(const LoginSwitchServer&) = delete;

    const std::string& port() const { return listener_.port(); }
    // Everything the client sent, once the conversation is over.
    std::string Received() {
        if (thread_.joinable()) thread_.join();
        return received_;
    }
    // The client got the switch request.
    bool Switched() const { return switched_; }
    // What the client sent after the switch request, once the conversation is over.
    std::string AfterSwitch() {
        Received();
        return received_.substr(std::min(login_size_, received_.size()));
    }

  private:
    static std::string Packet(unsigned char sequence, const std::string& payload) {
        std::string packet(4, '\0');
        packet[0] = static_cast<char>(payload.size() & 0xff);
        packet[1] = static_cast<char>(payload.size() >> 8);
        packet[3] = static_cast<char>(sequence);
        return packet + payload;
    }

    // The client's next whole packet, read within timeout_ms of each other byte; false at
    // the end of the stream or when idle.
    bool NextPacket(Socket client, int timeout_ms, std::string& payload, unsigned char& sequence) {
        const auto whole = [&] {
            if (received_.size() < read_ + 4) return false;
            const std::size_t size = static_cast<unsigned char>(received_[read_]) |
                                     static_cast<unsigned char>(received_[read_ + 1]) << 8;
            return received_.size() >= read_ + 4 + size;
        };
        while (!whole()) {
            if (!Readable(client, timeout_ms)) return false;
            char buffer[4096];
            const long got = Receive(client, buffer, sizeof buffer);
            if (got <= 0) return false;
            received_.append(buffer, static_cast<std::size_t>(got));
        }
        const std::size_t size = static_cast<unsigned char>(received_[read_]) |
                                 static_cast<unsigned char>(received_[read_ + 1]) << 8;
        sequence = static_cast<unsigned char>(received_[read_ + 3]);
        payload = received_.substr(read_ + 4, size);
        read_ += 4 + size;
        return true;
    }

    void Serve() {
        const Socket client = listener_.Accept(20000);
        if (!Valid(client)) return;
        const std::string greeting = Greeting(offer_);
        std::string payload;
        unsigned char sequence = 0;
        if (Send(client, greeting.data(), greeting.size()) == static_cast<long>(greeting.size()) &&
            NextPacket(client, 10000, payload, sequence)) {
            login_size_ = read_;
            const std::string change = Packet(++sequence, request_);
            if (Send(client, change.data(), change.size()) > 0) {
                switched_ = true;
                // A refusing client hangs up at once; one that goes on answers each step.
                while (NextPacket(client, 2000, payload, sequence)) {
                    std::string next;
                    if (payload.size() == 32 && request_.find("caching_sha2") != std::string::npos)
                        next = "\x01\x04";  // the password is not in the cache: full login
                    else if (payload == "\x01" || payload == "\x02")
                        next = std::string("\x01") + kFakeServerKey;  // a key request
                    else
                        break;
                    const std::string answer = Packet(++sequence, next);
                    Send(client, answer.data(), answer.size());
                }
                const std::string denied =
                    Packet(++sequence, std::string("\xff\x15\x04#28000Access denied"));
                Send(client, denied.data(), denied.size());
            }
        }
        CloseSocket(client);
    }

    LoopbackPort listener_;
    faults::Offer offer_;
    std::string request_;
    std::string received_;
    std::size_t read_ = 0;        // of received_, in whole packets
    std::size_t login_size_ = 0;  // the greeting's answer, the client's login packet
    bool switched_ = false;
    std::thread thread_;
};

struct ConnectFault {
    const char* name;
    std::function<void(MysqlSection&, const LoopbackPort& silent, const LoopbackPort& closed,
                       const TricklingServer& trickling, const HangingUpServer& hanging_up)>
        change;
    int timeout_seconds;
    const char* cause;
    bool asks_nobody = false;  // refused before anything is sent: the listener never sees a client
};

// Test names and messages show the case's name, not its bytes.
void PrintTo(const ConnectFault& c, std::ostream* os) { *os << c.name; }

class MysqlConnectFaultTest : public MysqlFaultTest,
                              public ::testing::WithParamInterface<ConnectFault> {};

TEST_P(MysqlConnectFaultTest, FailsClearly) {
    const LoopbackPort silent(true);
    const LoopbackPort closed(false);
    const TricklingServer trickling;
    const HangingUpServer hanging_up;
    MysqlSection section = ReaderSection(server_);
    GetParam().change(section, silent, closed, trickling, hanging_up);
    // A stuck connect would run into the timeout (exit 124).
    const faults::RunResult run = Run(section, GetParam().timeout_seconds);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.lines(), test::Concat(test::ConnectLog("db_0", "Serwer", "MySQL", false),
                                        {test::kConnectFailedLine}));
    EXPECT_NE(run.err.find(GetParam().cause), std::string::npos) << run.err;
    ExpectPasswordNowhere(run, section.password);
    ExpectPasswordNowhere(run, server_.password);
    ExpectWorkingFolderAsBefore();
    if (GetParam().asks_nobody) {
        EXPECT_FALSE(silent.Contacted()) << "the server was asked";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MysqlConnectFaultTest,
    ::testing::Values(
        ConnectFault{
            "WrongPassword",
            [](MysqlSection& s, auto&, auto&, auto&, auto&) { s.password = "Zle-haslo-4711"; }, 0,
            "\" z tym hasłem: sprawdź klucze username i password w sekcji db_0 pliku "
            "config.ini. Jeśli są właściwe, użytkownik może nie mieć prawa łączenia się z tego "
            "komputera: poproś administratora serwera MySQL o dostęp dla niego z adresu tego "
            "komputera (Access denied for user"},
        ConnectFault{
            "UnknownDatabase",
            [](MysqlSection& s, auto&, auto&, auto&, auto&) { s.database = "druv_nie_ma"; }, 0,
            "nie ma bazy \"druv_nie_ma\": sprawdź klucz database w sekcji db_0 pliku "
            "config.ini (Unknown database"},
        ConnectFault{"UnknownHost",
                     [](MysqlSection& s, auto&, auto&, auto&, auto&) {
                         s.hostname = "nie-ma-takiego-serwera.invalid";
                     },
                     0,
                     "Nie znaleziono komputera \"nie-ma-takiego-serwera.invalid\": sprawdź "
                     "klucz hostname w sekcji db_0 pliku config.ini (nazwa albo adres IP "
                     "serwera MySQL) ("},
        ConnectFault{"EmptyDatabase",
                     [](MysqlSection& s, const LoopbackPort& silent, auto&, auto&, auto&) {
                         s.database = "";
                         s.port = silent.port();
                     },
                     0, "Nie podano nazwy bazy danych", true},
        // Refused before any connection is tried.
        ConnectFault{"MissingPort",
                     [](MysqlSection& s, auto&, auto&, auto&, auto&) { s.port = ""; }, 0,
                     "pliku config.ini: brak wartości (numer portu serwera MySQL"},
        ConnectFault{"NothingListens",
                     [](MysqlSection& s, auto&, const LoopbackPort& closed, auto&, auto&) {
                         s.port = closed.port();
                     },
                     0,
                     "sprawdź, czy klucze hostname i port w sekcji db_0 pliku config.ini to "
                     "właściwy adres i port serwera MySQL, czy serwer działa i czy przyjmuje "
                     "połączenia z tego komputera (zapora sieciowa) (Can't connect"},
        // Accepted, and closed before the greeting: a firewall, or a server that wants TLS.
        ConnectFault{"LostAtTheGreeting",
                     [](MysqlSection& s, auto&, auto&, auto&, const HangingUpServer& hanging_up) {
                         s.hostname = "127.0.0.1";
                         s.port = hanging_up.port();
                     },
                     0,
                     "podczas nawiązywania połączenia lub logowania. Najczęstsza przyczyna: "
                     "klucz port w sekcji db_0 pliku config.ini wskazuje port innej usługi niż "
                     "serwer MySQL; sprawdź go. Inne możliwe: zapora sieciowa przerywa "
                     "połączenia do tego portu albo serwer wymaga TLS, którego nie udało się "
                     "nawiązać (Lost connection"},
        // Accepted, and never a greeting: most often a port of another service.
        ConnectFault{"NeverAnswers",
                     [](MysqlSection& s, const LoopbackPort& silent, auto&, auto&, auto&) {
                         s.port = silent.port();
                     },
                     40,
                     ", ale w ciągu 10 s nie przysłał powitania serwera MySQL. Najczęstsza "
                     "przyczyna: klucz port w sekcji db_0 pliku config.ini wskazuje port innej "
                     "usługi niż serwer MySQL; sprawdź go. Może też serwer MySQL jest zawieszony "
                     "albo przeciążony ("},
        // 65536 above the listener's port: cut to 16 bits it would reach the listener.
        ConnectFault{"PortAboveTheRange",
                     [](MysqlSection& s, const LoopbackPort& silent, auto&, auto&, auto&) {
                         s.port = std::to_string(std::stoi(silent.port()) + 65536);
                     },
                     40, "poza zakresem 0–65535", true},
        ConnectFault{"NegativePort",
                     [](MysqlSection& s, const LoopbackPort& silent, auto&, auto&, auto&) {
                         s.hostname = "127.0.0.1";
                         s.port = "-1";
                         (void)silent;
                     },
                     40, "\"-1\" jest poza zakresem 0–65535", true},
        // Each byte within the client's wait, the whole greeting never: the connect still
        // ends after about ten seconds.
        ConnectFault{"TricklingGreeting",
                     [](MysqlSection& s, auto&, auto&, const TricklingServer& trickling, auto&) {
                         s.port = trickling.port();
                     },
                     40, "w ciągu 10 s"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MysqlFaultTest, SelectOnlyUserExportsEverything) {
    const MysqlSection section = ReaderSection(server_);
    const faults::RunResult run = Run(section);
    EXPECT_TRUE(test::CompleteExport(run, std::filesystem::canonical(work_.path()).string(), "db_0",
                                     "Serwer", "MySQL"));
    ExpectPasswordNowhere(run, section.password);
}

// DRUV's flags as BIT(1) columns, as some of its MySQL schemas have them: the client
// gets the byte 0x01, which must read as the number 1, so grants, visible types,
// required fields and warranties are exported as from integer columns.
TEST_F(MysqlFaultTest, BitFlagColumnsReadAsNumbers) {
    faults::AdminConnection admin(server_);
    const std::string copy = "druv_bit_flags";
    struct Dropper {
        faults::AdminConnection& admin;
        std::string database;
        ~Dropper() { admin.Execute("DROP DATABASE IF EXISTS " + database); }
    } dropper{admin, copy};
    admin.Execute("DROP DATABASE IF EXISTS " + copy);
    admin.Execute("CREATE DATABASE " + copy + " CHARACTER SET utf8mb4");
    for (const char* table : {"statusesconf", "version", "users", "clients", "typesconf",
                              "fieldsconf", "hardware", "repairs"}) {
        const std::string to = copy + "." + table;
        const std::string from = server_.database + "." + table;
        admin.Execute("CREATE TABLE " + to + " LIKE " + from);
        admin.Execute("INSERT INTO " + to + " SELECT * FROM " + from);
    }
    for (const char* column :
         {"users MODIFY bActive BIT(1)", "typesconf MODIFY bVisible BIT(1)",
          "fieldsconf MODIFY bRequired BIT(1)", "repairs MODIFY iType BIT(1)"}) {
        admin.Execute("ALTER TABLE " + copy + "." + column);
    }
    ASSERT_EQ(admin.Scalar("SELECT hex(bActive) FROM " + copy + ".users WHERE iId = 1"), "1");

    MysqlSection section = ReaderSection(server_);
    section.database = copy;
    const faults::RunResult run = Run(section);
    EXPECT_TRUE(test::CompleteExport(run, std::filesystem::canonical(work_.path()).string(), "db_0",
                                     "Serwer", "MySQL"));
}

// The window stays open after a cycle that failed part-way: the server must hold no
// transaction of ours (its read view and table locks would stay until the program ends).
TEST_F(MysqlFaultTest, FailedCycleLeavesNoTransactionOnTheServer) {
    Source source;
    SourceValues values;
    const MysqlSection section = ReaderSection(server_);
    values.database = section.database;
    values.hostname = section.hostname;
    values.port = section.port;
    values.username = section.username;
    values.password = section.password;
    source.OpenSource(Engine::MySQL, values);
    source.BindSource(Engine::MySQL);
    std::string connection_id;
    source.RunFirstRow("select connection_id()", 1,
                       [&](const SourceRow& row) { connection_id = row.text(0); });
    faults::AdminConnection admin(server_);
    const std::string ours =
        "select count(*) from information_schema.innodb_trx where trx_mysql_thread_id = " +
        connection_id;
    // The server renews that table at most every 100 ms: look only after a pause.
    const auto transactions = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        return admin.Scalar(ours);
    };
    std::string during;
    EXPECT_THROW(source.RunQuery("select iId, sComment from repairs", 2,
                                 [&](const SourceRow&) {
                                     during = transactions();
                                     throw ConversionError("stops part-way");
                                 }),
                 ConversionError);
    EXPECT_EQ(during, "1");  // the probe sees a transaction while one is open
    EXPECT_EQ(transactions(), "0");
    EXPECT_FALSE(source.SQLTransaction1.Active());
}

// A server without TLS that asks for a login method that sends the password as it stands,
// a weak old scramble, or the password encrypted with a key the server itself hands out
// never receives any of them: the client hangs up at the switch and says what to do.
struct PlainLogin {
    const char* name;
    faults::Offer offer;
    std::string request;  // the switch packet: the method and its first packet
    const char* cause;
    // What the client answers the switch with: nothing, or the scramble of
    // caching_sha2_password's fast path (32 bytes), never its full login.
    std::size_t answer = 0;
};

void PrintTo(const PlainLogin& c, std::ostream* os) { *os << c.name; }

class MysqlPlainLoginTest : public MysqlFaultTest,
                            public ::testing::WithParamInterface<PlainLogin> {};

std::string Switch(const std::string& plugin, const std::string& data) {
    return "\xfe" + plugin + '\0' + data;
}

constexpr const char* kWithoutTls =
    "Serwer MySQL \"127.0.0.1\" żąda logowania metodą, która może wysłać hasło bez "
    "zabezpieczenia; hasła nie wysłano. Dozwolone metody: mysql_native_password, "
    "caching_sha2_password, client_ed25519, sha256_password (sha256_password tylko przez TLS); "
    "nadaj użytkownikowi \"";
constexpr const char* kNoTlsOffered =
    "; bez TLS hasła nie wysłano. Serwer nie oferuje TLS: włącz TLS na serwerze MySQL albo nadaj "
    "użytkownikowi \"";

TEST_P(MysqlPlainLoginTest, NeverSendsThePassword) {
    LoginSwitchServer fake(GetParam().offer, GetParam().request);
    MysqlSection section = ReaderSection(server_);
    section.hostname = "127.0.0.1";
    section.port = fake.port();
    section.password = "Tajne-haslo-8472";
    const faults::RunResult run = Run(section, 40);
    const std::string received = fake.Received();
    EXPECT_TRUE(fake.Switched()) << "the client never logged in";
    EXPECT_EQ(received.find(section.password), std::string::npos) << received;
    // No key request, no password in any form.
    EXPECT_EQ(fake.AfterSwitch().size(), GetParam().answer == 0 ? 0 : 4 + GetParam().answer);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.lines(), test::Concat(test::ConnectLog("db_0", "Serwer", "MySQL", false),
                                        {test::kConnectFailedLine}));
    EXPECT_NE(run.err.find(GetParam().cause), std::string::npos) << run.err;
    ExpectPasswordNowhere(run, section.password);
    ExpectWorkingFolderAsBefore();
}

const std::string kScramble = std::string("abcdefghijklmnopqrst") + '\0';

INSTANTIATE_TEST_SUITE_P(
    Faults, MysqlPlainLoginTest,
    ::testing::Values(
        PlainLogin{"ClearPassword", faults::Offer::Plain, Switch("mysql_clear_password", kScramble),
                   kWithoutTls},
        // A password question ("\x04") of the dialog method.
        PlainLogin{"Dialog", faults::Offer::Plain, Switch("dialog", "\x04Password: "), kWithoutTls},
        // Its full login would send the password itself, or under the server's key.
        PlainLogin{"CachingSha2FullLogin", faults::Offer::Plain,
                   Switch("caching_sha2_password", kScramble),
                   "żąda pełnego logowania, które wysyła hasło; bez TLS hasła nie wysłano. Serwer "
                   "zapomina te skróty przy każdym restarcie i po FLUSH PRIVILEGES. Serwer nie "
                   "oferuje TLS: włącz TLS na serwerze MySQL albo nadaj użytkownikowi \"",
                   32},
        PlainLogin{"Sha256Password", faults::Offer::Plain, Switch("sha256_password", kScramble),
                   kNoTlsOffered},
        PlainLogin{"OldPasswordByName", faults::Offer::Plain,
                   Switch("mysql_old_password", "abcdefgh" + std::string(1, '\0')), kWithoutTls},
        // MySQL 5.1 asks for the old scramble with a bare 0xfe.
        PlainLogin{"OldPasswordOfAnOldServer", faults::Offer::NoLoginMethods, "\xfe",
                   "Serwer MySQL \"127.0.0.1\" żąda hasła w starym formacie sprzed MySQL 4.1 "
                   "(mysql_old_password), które łatwo złamać; hasła nie wysłano. Ustaw "
                   "użytkownikowi \""}),
    [](const auto& info) { return std::string(info.param.name); });

// A table that another session holds with LOCK TABLES ... WRITE ends the export after
// the session's short lock wait, with the table named.
struct LockedTable {
    const char* table;
    std::size_t sections_logged;  // progress lines of the export up to the blocked section
};

void PrintTo(const LockedTable& c, std::ostream* os) { *os << c.table; }

class MysqlLockedTableTest : public MysqlFaultTest,
                             public ::testing::WithParamInterface<LockedTable> {};

TEST_P(MysqlLockedTableTest, NamesTheTable) {
    // Written on another day, this machine's time: the report names it so.
    std::tm written{};
    written.tm_year = 2026 - 1900;
    written.tm_mon = 11;
    written.tm_mday = 17;
    written.tm_hour = 21;
    written.tm_min = 5;
    written.tm_isdst = -1;
    std::filesystem::last_write_time(
        test::NativePath(work_ / kImportFileName),
        std::chrono::file_clock::from_sys(
            std::chrono::system_clock::from_time_t(std::mktime(&written))));
    faults::AdminConnection holder(server_);
    holder.Execute(std::string("LOCK TABLES ") + GetParam().table + " WRITE");
    // Without a bound the export would wait for the server's lock wait of a year.
    const faults::RunResult run = Run(ReaderSection(server_), 60);
    holder.Execute("UNLOCK TABLES");
    EXPECT_EQ(run.status, 1) << run.err;
    const auto progress =
        test::kExportLog.begin() + static_cast<std::ptrdiff_t>(GetParam().sections_logged);
    const std::string earlier =
        std::filesystem::canonical(work_.path()).string() + kPathSeparator + kImportFileName;
    const std::string kept = "Nowy plik importu nie powstał. Wcześniejszy plik \"" + earlier +
                             "\" pozostał bez zmian i zawiera dane eksportu z 17.12.2026 21:05, "
                             "a nie tej próby.";
    EXPECT_EQ(run.lines(), test::Concat(test::Concat(test::ConnectLog("db_0", "Serwer", "MySQL"),
                                                     {test::kExportLog.begin(), progress}),
                                        {test::ExportFailedLine(kept)}));
    EXPECT_EQ(run.err, "DRUV blokuje tabelę " + std::string(GetParam().table) +
                           "; spróbuj ponownie za chwilę\n\n" + kept + "\n");
    ExpectWorkingFolderAsBefore();
}

INSTANTIATE_TEST_SUITE_P(Faults, MysqlLockedTableTest,
                         ::testing::Values(LockedTable{"clients", 4}, LockedTable{"repairs", 6},
                                           LockedTable{"hardware", 6}),
                         [](const auto& info) { return std::string(info.param.table); });

// A server older than the snapshot's READ ONLY (MySQL before 5.6.5, MariaDB before 10.0)
// refuses it as a syntax error: the export takes the snapshot without it. MySQL 5.1 knows
// neither utf8mb4 nor lock_wait_timeout either, and exports in utf8.
struct OldServer {
    const char* name;
    std::vector<StatementRule> rules;
    bool knows_utf8mb4;
};

void PrintTo(const OldServer& c, std::ostream* os) { *os << c.name; }

class MysqlOldServerTest : public MysqlFaultTest,
                           public ::testing::WithParamInterface<OldServer> {};

TEST_P(MysqlOldServerTest, ExportsFromOneSnapshot) {
    const ServerStandIn old(server_.port, GetParam().rules, GetParam().knows_utf8mb4);
    MysqlSection section = ReaderSection(server_);
    section.hostname = "127.0.0.1";
    section.port = old.port();
    const faults::RunResult run = Run(section, 60);
    std::string expected = test::ExpectedImport("druv_fixture.expected.xml");
    // A character beyond utf8's three bytes reaches a utf8 connection as a question mark
    // (only the stand-in's server holds one: an old server cannot store it).
    if (!GetParam().knows_utf8mb4) expected.replace(expected.find("👍"), 4, "?");
    EXPECT_TRUE(test::CompleteExport(run, std::filesystem::canonical(work_.path()).string(), "db_0",
                                     "Serwer", "MySQL", expected));
    const std::vector<std::string> sent = old.Statements();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "START TRANSACTION WITH CONSISTENT SNAPSHOT"),
              sent.end());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MysqlOldServerTest,
    ::testing::Values(OldServer{"MySQL55", {faults::RefusedReadOnlySnapshot()}, true},
                      OldServer{"MySQL51",
                                {faults::RefusedReadOnlySnapshot(),
                                 faults::UnknownLockWaitTimeout(), faults::UnknownUtf8mb4()},
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

// A peer that answers one of the program's queries with fewer columns than it asked for
// fails the run with the query named, before any row is read past its end.
struct NarrowResult {
    const char* name;
    StatementRule rule;
    bool in_export;      // the export's query, else the status grid's
    std::string query;   // how the message names it, from its start
    std::string counts;  // the columns it gave and those it asked for
};

void PrintTo(const NarrowResult& c, std::ostream* os) { *os << c.name; }

class MysqlNarrowResultTest : public MysqlFaultTest,
                              public ::testing::WithParamInterface<NarrowResult> {};

TEST_P(MysqlNarrowResultTest, NamesTheQuery) {
    const ServerStandIn narrow(server_.port, {GetParam().rule});
    MysqlSection section = ReaderSection(server_);
    section.hostname = "127.0.0.1";
    section.port = narrow.port();
    const faults::RunResult run = Run(section, 60);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<std::string> connect = test::ConnectLog("db_0", "Serwer", "MySQL");
    EXPECT_EQ(run.lines(),
              GetParam().in_export
                  ? test::Concat(test::Concat(connect, test::kExportLog),
                                 {test::ExportFailedLine(test::LastParagraph(run.err))})
                  : test::Concat(connect, {test::kConnectFailedLine}));
    EXPECT_EQ(run.err.rfind("Zapytanie \"" + GetParam().query, 0), 0u) << run.err;
    EXPECT_NE(run.err.find("\" zwróciło inną liczbę kolumn " + GetParam().counts +
                           ", więc wybrana baza nie jest bazą DRUV.Serwis albo zmieniono jej "
                           "tabele. Sprawdź, czy wpis wybrany w kroku 2 wskazuje bazę "
                           "DRUV.Serwis\n"),
              std::string::npos)
        << run.err;
    ExpectWorkingFolderAsBefore();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MysqlNarrowResultTest,
    ::testing::Values(
        NarrowResult{"StatusGrid",
                     {"from statusesconf", 0, "", "", "select iStatusId from statusesconf"},
                     false,
                     "select iStatusId, sDescription from statusesconf",
                     "(1) niż w bazie DRUV.Serwis (2)"},
        NarrowResult{"Orders",
                     {"left join hardware", 0, "", "", "select repairs.iId, sNum from repairs"},
                     true,
                     "select repairs.iId, sNum, iAddDate, iEndDate,",
                     "(2) niż w bazie DRUV.Serwis (30)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fixora
