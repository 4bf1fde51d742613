// The MySQL server stops in the middle of an export: the export ends with the
// server's error, is not reported as finished, and leaves no import file. Runs
// against a second private server of its own, never the shared one.
#include <gtest/gtest.h>
#include <mysql.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "export/export_run.h"
#include "tests/faults/fault_support.h"
#include "tests/faults/mysql_fault_support.h"

namespace fixora {
namespace {

using test::TempDir;

// A client connection of the test, as the server's administrator, over its socket.
class AdminConnection {
public:
    explicit AdminConnection(const test::MariadbServer& server) : mysql_(mysql_init(nullptr)) {
        if (!mysql_real_connect(mysql_.get(), "localhost", server.admin_user.c_str(),
                                server.admin_password.c_str(), server.database.c_str(), 0, server.socket.c_str(),
                                0)) {
            throw std::runtime_error(std::string("admin connect: ") + mysql_error(mysql_.get()));
        }
    }
    void Execute(const std::string& sql) {
        if (mysql_query(mysql_.get(), sql.c_str()) != 0) throw std::runtime_error(mysql_error(mysql_.get()));
    }
    std::string Scalar(const std::string& sql) {
        Execute(sql);
        const std::unique_ptr<MYSQL_RES, void (*)(MYSQL_RES*)> result(mysql_store_result(mysql_.get()),
                                                                      mysql_free_result);
        MYSQL_ROW row = result ? mysql_fetch_row(result.get()) : nullptr;
        return row && row[0] ? row[0] : "";
    }

private:
    struct Closer {
        void operator()(MYSQL* mysql) const { mysql_close(mysql); }
    };
    std::unique_ptr<MYSQL, Closer> mysql_;
};

// Waits for a state of another process, at most 30 s.
bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 1500; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(MysqlServerStopTest, ServerStoppedInTheMiddleOfTheExport) {
    const char* state = std::getenv("FIXORA_OWN_MARIADB_STATE");
    ASSERT_NE(state, nullptr) << "run the tests through ctest";
    const test::MariadbServer own = faults::LoadServer("FIXORA_OWN_MARIADB_STATE");
    TempDir druv;
    TempDir work;
    const std::string earlier = "an earlier import file\r\n";
    test::WriteFile(work / kImportFileName, earlier);
    test::WriteFile(druv / "config.ini", faults::MysqlConfig(faults::ReaderSection(own)));

    // The orders query waits for this lock: the export is held after four sections.
    AdminConnection holder(own);
    holder.Execute("LOCK TABLES repairs WRITE");
    AdminConnection watcher(own);

    TempDir capture;
    const std::string command = faults::HeadlessCommand(druv.path(), "Serwer: " + own.database, {work.path()});
    ASSERT_EQ(test::RunCommand("(" + command + " >" + (capture / "out") + " 2>" + (capture / "err") + "; echo $? >" +
                               (capture / "status.part") + "; mv " + (capture / "status.part") + " " +
                               (capture / "status") + ") &"),
              0);
    ASSERT_TRUE(WaitFor([&] {
        return watcher.Scalar("select count(*) from information_schema.processlist where user = '" + own.user +
                              "' and state = 'Waiting for table metadata lock'") == "1";
    })) << test::ReadFile(capture / "out");

    ASSERT_EQ(test::RunCommand(std::string(FIXORA_SERVER_SCRIPT) + " stop " + faults::Quote(state)), 0);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(capture / "status"); }));

    faults::RunResult run;
    run.status = std::stoi(test::ReadFile(capture / "status"));
    run.out = test::ReadFile(capture / "out");
    run.err = test::ReadFile(capture / "err");
    EXPECT_EQ(run.status, 1);
    // Every progress line, then nothing: no closing lines.
    EXPECT_EQ(run.lines(), faults::Concat(faults::ConnectLog("db_0", "Serwer", "MySQL"), test::kExportLog));
    EXPECT_NE(run.err.find("(MySQL error "), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(own.password), std::string::npos) << run.err;
    EXPECT_EQ(work.List(), std::vector<std::string>{kImportFileName});
    EXPECT_EQ(test::ReadFile(work / kImportFileName), earlier);
}

}  // namespace
}  // namespace fixora
