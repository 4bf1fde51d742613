// The window's messages keep flowing through every wait of "Polącz" and "Dalej" on a MySQL
// server: no two pulses are further apart than the bound, whether the server never
// answers, stops answering, or another session holds a table. Each wait ends at its own
// bound with its text, or sooner when the operator stops the action.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "errors.h"
#include "export_run.h"
#include "loopback_peers.h"
#include "mariadb_server.h"
#include "mysql8_stand_in.h"
#include "mysql_fault_support.h"
#include "pulse_log.h"
#include "server_stand_in.h"
#include "source.h"
#include "stand_in_channel.h"
#include "status_mapping.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

class MysqlWaitTest : public ::testing::Test {
  protected:
    void SetUp() override { source_.SetPulse(pulses_.Function()); }

    // "Polącz" with values: the connect and the status grid.
    void Connect(const SourceValues& values) {
        source_.OpenSource(Engine::MySQL, values);
        source_.BindSource(Engine::MySQL);
        PopulateStatusGrid(source_, statuses_);
    }
    // "Dalej": the export into work_, its blocks pulsing too; log sees each line.
    void Export(const LogFunction& log = [](const std::string&) {}) {
        PerformExport(source_, statuses_, work_.path(), log, pulses_.Function());
    }
    // Runs action as one of the window's, which must end with the error whose text holds
    // cause, or with the operator's stop when one is asked for, pulsing at least every
    // longest_gap.
    void ExpectEnds(const std::function<void()>& action, const std::string& cause,
                    milliseconds longest_gap = test::kLongestPulseGap) {
        pulses_.Start();
        try {
            action();
            ADD_FAILURE() << "the action should fail";
        } catch (const ActionStopped&) {
            EXPECT_TRUE(stopping_) << "stopped without a stop";
        } catch (const Error& error) {
            EXPECT_FALSE(stopping_) << error.what();
            EXPECT_NE(std::string(error.what()).find(cause), std::string::npos) << error.what();
        }
        pulses_.End();
        EXPECT_LE(pulses_.LongestGapMs(), longest_gap);
    }
    void StopAfter(milliseconds after) {
        stopping_ = true;
        pulses_.StopAfter(after);
    }
    milliseconds Length() const {
        return std::chrono::duration_cast<milliseconds>(pulses_.Length());
    }

    test::MariadbServer server_ = test::LoadMariadbServer();
    test::TempDir work_;
    test::PulseLog pulses_;
    bool stopping_ = false;
    Source source_;
    StatusTable statuses_;
};

// A server that accepts and never answers: the connect gives up after its 10 s.
class MysqlSilentServerTest : public MysqlWaitTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MysqlSilentServerTest, ConnectPulses) {
    const faults::LoopbackPort silent(true);
    SourceValues values = test::ReaderValues(server_);
    values.hostname = "127.0.0.1";
    values.port = silent.port();
    if (GetParam()) StopAfter(milliseconds(1000));
    ExpectEnds([&] { Connect(values); }, "w ciągu 10 s");
    EXPECT_LT(Length(), GetParam() ? milliseconds(1500) : milliseconds(12000));
    EXPECT_FALSE(source_.MySQLConnection1.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Waits, MysqlSilentServerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Stopped" : "ToTheEnd"; });

// The server stops answering (all that passes through the stand-in stands still): before
// "Dalej", whose check of the connection gives up in a few seconds and whose connect anew
// then in 10; or in the middle of the orders, whose read gives up after 30 s without a
// byte.
struct StallCase {
    const char* name;
    bool mid_read;
    std::optional<milliseconds> stop_after;
    const char* cause;
    milliseconds longest;
};

void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }

class MysqlStalledServerTest : public MysqlWaitTest,
                               public ::testing::WithParamInterface<StallCase> {};

TEST_P(MysqlStalledServerTest, ExportPulses) {
    faults::ServerStandIn stand_in(server_.port, {});
    SourceValues values = test::ReaderValues(server_);
    values.hostname = "127.0.0.1";
    values.port = stand_in.port();
    Connect(values);
    if (GetParam().stop_after) StopAfter(*GetParam().stop_after);
    if (!GetParam().mid_read) stand_in.Stall();
    ExpectEnds(
        [&] {
            Export([&](const std::string& line) {
                if (line == "Naprawy sprzetu...") stand_in.Stall();
            });
        },
        GetParam().cause);
    EXPECT_LT(Length(), GetParam().longest);
    EXPECT_FALSE(source_.SQLTransaction1.Active());
}

INSTANTIATE_TEST_SUITE_P(
    Waits, MysqlStalledServerTest,
    ::testing::Values(
        StallCase{"AtDalej", false, std::nullopt, "w ciągu 10 s", milliseconds(17000)},
        StallCase{"AtDalejStopped", false, milliseconds(1000), "", milliseconds(1500)},
        StallCase{"MidRead", true, std::nullopt, "przestał odpowiadać: przez 30 s",
                  milliseconds(33000)},
        StallCase{"MidReadStopped", true, milliseconds(2000), "", milliseconds(2500)}),
    [](const auto& info) { return std::string(info.param.name); });

// The same in the middle of the orders over TLS. There Connector/C 3.3 first waits for a
// read inside the library, without returning to the program, for its own timeout, which
// the connection makes the least it can be (1 s); so the window's messages wait up to
// that long once per read, far within the 5 s after which Windows calls it "not
// responding". Beyond that the bound is the program's, and the library's TLS read, which
// takes no timeout event, is ended by shutting its socket down.
class MysqlStalledTlsServerTest : public MysqlWaitTest,
                                  public ::testing::WithParamInterface<bool> {};

TEST_P(MysqlStalledTlsServerTest, ExportPulses) {
    if (!faults::StandInTlsAvailable()) GTEST_SKIP() << "no TLS server of the tests' own here";
    faults::Mysql8Options options;
    options.tls = true;
    options.password = server_.password;
    faults::Mysql8StandIn stand_in(server_.port, options);
    SourceValues values = test::ReaderValues(server_);
    values.hostname = "127.0.0.1";
    values.port = stand_in.port();
    Connect(values);
    ASSERT_EQ(stand_in.TlsLogins(), 1);
    // A statement that takes longer than the library's own short timeout is waited for.
    int slept = 0;
    source_.RunQuery("select sleep(2)", 1, [&slept](const SourceRow&) { ++slept; });
    EXPECT_EQ(slept, 1);
    if (GetParam()) StopAfter(milliseconds(2000));
    ExpectEnds(
        [&] {
            Export([&](const std::string& line) {
                if (line == "Naprawy sprzetu...") stand_in.Stall();
            });
        },
        "przestał odpowiadać: przez 30 s", test::kLongestPulseGap + seconds(1));
    EXPECT_LT(Length(), GetParam() ? milliseconds(3500) : milliseconds(33000));
    EXPECT_FALSE(source_.SQLTransaction1.Active());
}

INSTANTIATE_TEST_SUITE_P(Waits, MysqlStalledTlsServerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Stopped" : "MidRead"; });

// Another session holds a table that the export reads: the export's LOCK TABLES ... READ
// of MyISAM tables, or its SELECT of an InnoDB one, waits 5 s for it, on a server that
// bounds the wait (lock_wait_timeout) and on one that does not (before MySQL 5.5), where
// the program ends the statement itself. Either way no statement of the reader's is left
// waiting for the lock, which it would take later, blocking DRUV.
struct LockCase {
    const char* name;
    bool myisam;
    bool old_server;
    bool stop;
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class MysqlLockedTableWaitTest : public MysqlWaitTest,
                                 public ::testing::WithParamInterface<LockCase> {
  protected:
    static constexpr const char* kCopy = "druv_myisam_locked";

    void SetUp() override {
        MysqlWaitTest::SetUp();
        if (GetParam().myisam) test::CreateMyisamCopy(server_, kCopy, true);
    }
    void TearDown() override {
        if (GetParam().myisam) test::DropMyisamCopy(server_, kCopy);
    }
    // The reader's statements that wait for a table lock.
    std::string Waiting(faults::AdminConnection& admin) const {
        return admin.Scalar("select count(*) from information_schema.processlist where user = '" +
                            server_.user + "' and state like 'Waiting for table%'");
    }
};

TEST_P(MysqlLockedTableWaitTest, ExportPulses) {
    std::vector<faults::StatementRule> rules;
    if (GetParam().old_server) rules.push_back(faults::UnknownLockWaitTimeout());
    faults::ServerStandIn stand_in(server_.port, rules);
    SourceValues values = test::ReaderValues(server_);
    values.hostname = "127.0.0.1";
    values.port = stand_in.port();
    if (GetParam().myisam) values.database = kCopy;
    Connect(values);
    faults::AdminConnection holder(server_);
    holder.Execute(std::string("LOCK TABLES ") + (GetParam().myisam ? kCopy : server_.database) +
                   ".clients WRITE");
    if (GetParam().stop) StopAfter(milliseconds(1000));
    ExpectEnds([&] { Export(); }, "DRUV blokuje tabelę clients; spróbuj ponownie za chwilę");
    if (GetParam().stop) {
        EXPECT_LT(Length(), milliseconds(1500));
    } else {
        // The server's bound or the program's, at the same 5 s.
        EXPECT_GE(Length(), milliseconds(4900));
        EXPECT_LT(Length(), milliseconds(7000));
    }
    faults::AdminConnection admin(server_);
    if (!GetParam().stop || !GetParam().old_server) EXPECT_EQ(Waiting(admin), "0");
    holder.Execute("UNLOCK TABLES");
    EXPECT_FALSE(source_.SQLTransaction1.Active());
}

INSTANTIATE_TEST_SUITE_P(Waits, MysqlLockedTableWaitTest,
                         ::testing::Values(LockCase{"Myisam", true, false, false},
                                           LockCase{"MyisamOnAnOldServer", true, true, false},
                                           LockCase{"MyisamOnAnOldServerStopped", true, true, true},
                                           LockCase{"Innodb", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fixora
