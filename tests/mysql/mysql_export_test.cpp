// The export from DRUV's database on a MariaDB server, as the read-only user.
#include <gtest/gtest.h>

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

SourceValues ReaderValues(const test::MariadbServer& server) {
    SourceValues values;
    values.database = server.database;
    values.hostname = server.host;
    values.password = server.password;
    values.username = server.user;
    values.port = server.port;
    return values;
}

class MysqlExportTest : public ::testing::Test {
  protected:
    void Connect(const SourceValues& values) {
        source_.OpenSource("MySQL", values);
        source_.BindSource("MySQL");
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
    ASSERT_TRUE(test::Export(source_, statuses_, work_.path(), log_.function()));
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
    EXPECT_NO_THROW(source_.BindSource("MySQL"));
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

// A refused connect leaves no connection behind and keeps the password out of its
// message. The connect faults themselves, through the runner, are one table in
// tests/faults/mysql_faults_test.cpp.
TEST_F(MysqlExportTest, RefusedLoginLeavesNoConnection) {
    SourceValues values = ReaderValues(server_);
    values.password = "not-the-password";
    try {
        source_.OpenSource("MySQL", values);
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
