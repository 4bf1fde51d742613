// The MySQL server stops in the middle of an export: the export ends with the
// server's error, is not reported as finished, and leaves no import file. Runs
// against a second private server of its own, never the shared one.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <thread>

#include "commands.h"
#include "expected_run.h"
#include "export_run.h"
#include "fault_support.h"
#include "files.h"
#include "mariadb_server.h"
#include "mysql_fault_support.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

using test::TempDir;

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
    const test::MariadbServer own = test::LoadMariadbServer("FIXORA_OWN_MARIADB_STATE");
    TempDir druv;
    TempDir work;
    const std::string earlier = "an earlier import file\r\n";
    test::WriteFile(work / kImportFileName, earlier);
    test::WriteFile(druv / "config.ini", faults::MysqlConfig(faults::ReaderSection(own)));

    // The orders query waits for this lock: the export is held after four sections.
    faults::AdminConnection holder(own);
    holder.Execute("LOCK TABLES repairs WRITE");
    faults::AdminConnection watcher(own);

    TempDir capture;
    const std::string command =
        faults::HeadlessCommand(druv.path(), "Serwer: " + own.database, {work.path()});
    ASSERT_EQ(
        test::RunCommand("(" + command + " >" + (capture / "out") + " 2>" + (capture / "err") +
                         "; echo $? >" + (capture / "status.part") + "; mv " +
                         (capture / "status.part") + " " + (capture / "status") + ") &"),
        0);
    ASSERT_TRUE(WaitFor([&] {
        return watcher.Scalar("select count(*) from information_schema.processlist where user = '" +
                              own.user + "' and state = 'Waiting for table metadata lock'") == "1";
    })) << test::ReadFile(capture / "out");

    ASSERT_EQ(test::RunCommand(std::string(FIXORA_SERVER_SCRIPT) + " stop " + test::Quote(state)),
              0);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(capture / "status"); }));

    faults::RunResult run;
    run.status = std::stoi(test::ReadFile(capture / "status"));
    run.out = test::ReadFile(capture / "out");
    run.err = test::ReadFile(capture / "err");
    EXPECT_EQ(run.status, 1);
    // Every progress line, then nothing: no closing lines.
    EXPECT_EQ(run.lines(),
              test::Concat(test::ConnectLog("db_0", "Serwer", "MySQL"), test::kExportLog));
    // The client library's own text and code.
    EXPECT_TRUE(std::regex_search(run.err, std::regex(R"(: .+ \(\d+\)\n)"))) << run.err;
    EXPECT_EQ(run.err.find(own.password), std::string::npos) << run.err;
    EXPECT_EQ(work.List(), std::vector<std::string>{kImportFileName});
    EXPECT_EQ(test::ReadFile(work / kImportFileName), earlier);
}

}  // namespace
}  // namespace fixora
