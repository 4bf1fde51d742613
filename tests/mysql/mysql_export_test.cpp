// The export from DRUV's database on a MariaDB server, as the read-only user.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

#include "errors.h"
#include "expected_run.h"
#include "export_run.h"
#include "exports.h"
#include "files.h"
#include "fixtures.h"
#include "mariadb_server.h"
#include "source.h"
#include "status_mapping.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

using test::ReaderValues;

class MysqlExportTest : public ::testing::Test {
  protected:
    void Connect(const SourceValues& values) {
        source_.OpenSource(Engine::MySQL, values);
        source_.BindSource(Engine::MySQL);
        PopulateStatusGrid(source_, statuses_);
    }

    test::MariadbServer server_ = test::LoadMariadbServer();
    test::TempDir work_;
    Source source_;
    StatusTable statuses_;
    test::LogLines log_;
};

TEST_F(MysqlExportTest, WritesTheSameFileAsFromSqlite) {
    Connect(ReaderValues(server_));
    EXPECT_EQ(source_.MySQLConnection1.CharacterSet(), "utf8mb4");
    ASSERT_NO_THROW(test::Export(source_, statuses_, work_.path(), log_.function()));
    EXPECT_EQ(test::ReadFile(work_ / kImportFileName),
              test::ExpectedImport("druv_fixture.expected.xml"));
    EXPECT_EQ(log_.lines, test::kExportLog);
}

TEST_F(MysqlExportTest, FailedCycleLeavesTheQueryReady) {
    Connect(ReaderValues(server_));
    EXPECT_THROW(source_.RunQuery("select x from no_such_table", 1, [](const SourceRow&) {}),
                 DatabaseError);
    EXPECT_THROW(source_.RunQuery("select sUser from users", 1,
                                  [](const SourceRow&) { throw ConversionError("x"); }),
                 ConversionError);
    EXPECT_FALSE(source_.SQLTransaction1.Active());
    EXPECT_NO_THROW(source_.BindSource(Engine::MySQL));
    EXPECT_EQ(test::ExportIntoMemory(source_, statuses_),
              test::ExpectedImport("druv_fixture.expected.xml"));
}

TEST_F(MysqlExportTest, ConnectingAgainReadsTheSecondDatabase) {
    test::ExecuteMariadbAdmin(
        server_,
        "drop database if exists druv_second; create database druv_second;"
        "create table druv_second.statusesconf (iStatusId INTEGER, sDescription TEXT);"
        "insert into druv_second.statusesconf values (4, 'Anulowana');");
    Connect(ReaderValues(server_));
    SourceValues second = ReaderValues(server_);
    second.database = "druv_second";
    Connect(second);
    ASSERT_EQ(statuses_.RowCount(), 2);
    EXPECT_EQ(statuses_.Cell(3, 1), "91");
}

// DRUV saving a new client and a repair of that client between the customers and the
// orders: the save commits at once, and the export, reading one snapshot, holds
// neither, so every order's customer is in the file. Also on a server whose default
// isolation level would give each query its own view.
class MysqlSnapshotTest : public MysqlExportTest,
                          public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        Forget();
        test::ExecuteMariadbAdmin(
            server_, std::string("SET GLOBAL TRANSACTION ISOLATION LEVEL ") + GetParam());
    }
    void TearDown() override {
        test::ExecuteMariadbAdmin(server_,
                                  "SET GLOBAL TRANSACTION ISOLATION LEVEL REPEATABLE READ");
        Forget();
    }
    void Forget() {
        test::ExecuteMariadbAdmin(server_, "delete from " + server_.database +
                                               ".repairs where iId = 63; delete from " +
                                               server_.database + ".clients where iId = 6;");
    }
};

TEST_P(MysqlSnapshotTest, ASaveDuringTheExportIsNotInTheFile) {
    Connect(ReaderValues(server_));
    const std::string save =
        "insert into " + server_.database +
        ".clients (iId, sFName, sSName) values (6, 'Nowy', 'Klient');"
        "insert into " +
        server_.database +
        ".repairs (iId, sNum, iAddDate, iEndDate, iClientId, iSubmitterId, "
        "iTechnicanId, iStatus, iType) values (63, 'R/63', 0, 0, 6, 0, 0, 0, 0);";
    const std::string file =
        test::ExportIntoMemory(source_, statuses_, [&](const std::string& line) {
            if (line == "Naprawy sprzetu...") test::ExecuteMariadbAdmin(server_, save);
        });
    EXPECT_TRUE(file == test::ExpectedImport("druv_fixture.expected.xml"));
    EXPECT_FALSE(source_.SQLTransaction1.Active());
    // The save was there all along, for any query after the export.
    EXPECT_TRUE(source_.RunFirstRow("select iClientId from repairs where iId = 63", 1,
                                    [](const SourceRow& row) { EXPECT_EQ(row.text(0), "6"); }));
}

INSTANTIATE_TEST_SUITE_P(Isolation, MysqlSnapshotTest,
                         ::testing::Values("REPEATABLE READ", "READ COMMITTED"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, ' ');
                             return name;
                         });

// The server drops the connection once it has been idle past its wait_timeout, while the
// operator works on the grid: the export connects once more with the same section and
// writes the whole file (a restarted server: tests/faults/mysql_server_stop_test.cpp).
TEST_F(MysqlExportTest, ExportsAfterTheServerDroppedTheIdleConnection) {
    const std::string wait_timeout =
        test::QueryMariadbAdmin(server_, "select @@global.wait_timeout");
    // Taken by a session when it connects: only ours gets it.
    test::ExecuteMariadbAdmin(server_, "set global wait_timeout = 2");
    struct Restore {
        const test::MariadbServer& server;
        const std::string& seconds;
        ~Restore() { test::ExecuteMariadbAdmin(server, "set global wait_timeout = " + seconds); }
    } restore{server_, wait_timeout};
    Connect(ReaderValues(server_));
    test::ExecuteMariadbAdmin(server_, "set global wait_timeout = " + wait_timeout);
    std::string ours;
    source_.RunFirstRow("select connection_id()", 1,
                        [&](const SourceRow& row) { ours = row.text(0); });
    // Until the server has closed it: at most 30 s.
    bool dropped = false;
    for (int i = 0; i < 1500 && !dropped; ++i) {
        dropped = test::QueryMariadbAdmin(
                      server_, "select count(*) from information_schema.processlist where id = " +
                                   ours) == "0";
        if (!dropped) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(dropped);
    ASSERT_NO_THROW(test::Export(source_, statuses_, work_.path(), log_.function()));
    EXPECT_EQ(test::ReadFile(work_ / kImportFileName),
              test::ExpectedImport("druv_fixture.expected.xml"));
    EXPECT_EQ(log_.lines, test::kExportLog);
}

// MyISAM tables (the default engine before MySQL 5.5.5) have no snapshot: the export locks
// them for reading, so that a save DRUV starts during it waits until the export has ended,
// also one that failed part-way. A user who may not lock them exports as before.
struct MyisamCase {
    const char* name;
    bool may_lock;
    bool saves;  // DRUV saves a client and its repair between customers and orders
    bool fails;  // the export fails once the save waits
};

void PrintTo(const MyisamCase& c, std::ostream* os) { *os << c.name; }

class MysqlMyisamTest : public MysqlExportTest, public ::testing::WithParamInterface<MyisamCase> {
  protected:
    static constexpr const char* kCopy = "druv_myisam";

    void SetUp() override { test::CreateMyisamCopy(server_, kCopy, GetParam().may_lock); }
    void TearDown() override { test::DropMyisamCopy(server_, kCopy); }
    // A save of the administrator that waits for a table lock.
    bool SaveWaits() const {
        return test::QueryMariadbAdmin(
                   server_, "select count(*) from information_schema.processlist where user = '" +
                                server_.admin_user + "' and state like 'Waiting for table%'") !=
               "0";
    }
};

TEST_P(MysqlMyisamTest, ASaveDuringTheExportWaitsForIt) {
    SourceValues values = ReaderValues(server_);
    values.database = kCopy;
    Connect(values);
    ASSERT_EQ(test::QueryMariadbAdmin(server_, std::string("select engine from "
                                                           "information_schema.tables where "
                                                           "table_schema = '") +
                                                   kCopy + "' and table_name = 'repairs'"),
              "MyISAM");
    // Bounded, so that a lock that is never let go of fails the test instead of holding it.
    const std::string save =
        std::string("set session lock_wait_timeout = 60; insert into ") + kCopy +
        ".clients (iId, sFName, sSName) values (6, 'Nowy', 'Klient');" + "insert into " + kCopy +
        ".repairs (iId, sNum, iAddDate, iEndDate, iClientId, iSubmitterId, "
        "iTechnicanId, iStatus, iType) values (63, 'R/63', 0, 0, 6, 0, 0, 0, 0);";
    std::atomic<bool> saved{false};
    std::exception_ptr save_failed;
    std::thread saver;
    std::string file;
    bool waited = false;
    const auto export_run = [&] {
        file = test::ExportIntoMemory(source_, statuses_, [&](const std::string& line) {
            if (line != "Naprawy sprzetu..." || !GetParam().saves) return;
            saver = std::thread([&] {
                try {
                    test::ExecuteMariadbAdmin(server_, save);
                } catch (...) {
                    save_failed = std::current_exception();
                }
                saved = true;
            });
            // Until the save is either done or waits for the export's lock: at most 30 s.
            for (int i = 0; i < 1500 && !saved && !waited; ++i) {
                waited = SaveWaits();
                if (!waited) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (GetParam().fails) throw ConversionError("stops part-way");
        });
    };
    if (GetParam().fails) {
        EXPECT_THROW(export_run(), ConversionError);
    } else {
        export_run();
        EXPECT_TRUE(file == test::ExpectedImport("druv_fixture.expected.xml"));
    }
    if (saver.joinable()) saver.join();
    EXPECT_EQ(waited, GetParam().saves);
    EXPECT_FALSE(save_failed) << "the save never got the tables";
    EXPECT_FALSE(source_.SQLTransaction1.Active());
    if (GetParam().saves) {
        EXPECT_TRUE(source_.RunFirstRow("select iClientId from repairs where iId = 63", 1,
                                        [](const SourceRow& row) { EXPECT_EQ(row.text(0), "6"); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, MysqlMyisamTest,
                         ::testing::Values(MyisamCase{"Locked", true, true, false},
                                           MyisamCase{"LockedThenFailed", true, true, true},
                                           MyisamCase{"WithoutLockRight", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A refused connect leaves no connection behind and keeps the password out of its
// message. The connect faults themselves, through the runner, are one table in
// tests/faults/mysql_faults_test.cpp.
TEST_F(MysqlExportTest, RefusedLoginLeavesNoConnection) {
    SourceValues values = ReaderValues(server_);
    values.password = "not-the-password";
    try {
        source_.OpenSource(Engine::MySQL, values);
        FAIL() << "the connect should fail";
    } catch (const Error& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("Access denied"), std::string::npos) << text;
        EXPECT_EQ(text.find(values.password), std::string::npos) << text;
    }
    EXPECT_FALSE(source_.MySQLConnection1.IsOpen());
}

}  // namespace
}  // namespace fixora
