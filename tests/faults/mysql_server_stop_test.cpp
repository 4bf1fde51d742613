// The MySQL server stops in the middle of an export: the export ends with the
// server's error, is not reported as finished, and leaves no import file. Runs
// against a second private server of its own, never the shared one.
#include "mysql_server_stop.h"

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

    faults::RunResult run;
    std::thread runner(
        [&] { run = faults::RunHeadless(druv.path(), "Serwer: " + own.database, {work.path()}); });
    const bool held = WaitFor([&] {
        return watcher.Scalar("select count(*) from information_schema.processlist where user = '" +
                              own.user + "' and state = 'Waiting for table metadata lock'") == "1";
    });

    // Stopped also when the export was not held, so that the runner ends.
    faults::StopServer(state, watcher);
    runner.join();
    ASSERT_TRUE(held) << run.out;

    EXPECT_EQ(run.status, 1);
    // Every progress line, then nothing: no closing lines.
    EXPECT_EQ(run.lines(), test::Concat(test::Concat(test::ConnectLog("db_0", "Serwer", "MySQL"),
                                                     test::kExportLog),
                                        {test::ExportFailedLine(test::LastParagraph(run.err))}));
    // The client library's own text and code.
    EXPECT_TRUE(std::regex_search(run.err, std::regex(R"(: .+ \(\d+\)\n)"))) << run.err;
    EXPECT_EQ(run.err.find(own.password), std::string::npos) << run.err;
    EXPECT_EQ(work.List(), std::vector<std::string>{kImportFileName});
    EXPECT_EQ(test::ReadFile(work / kImportFileName), earlier);
}

}  // namespace
}  // namespace fixora
