// The MySQL server stops answering (SIGSTOP) while the orders stream: the export ends
// after the connection's read timeout with an error that names the server, and leaves
// the earlier import file as it was and no temporary file. Runs against a private
// server of its own, never the shared one.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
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

// Waits for a state of another process, at most seconds.
bool WaitFor(const std::function<bool()>& condition, int seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Sends a process of this test SIGCONT when the test ends, however it ends.
struct Resumer {
    pid_t pid;
    ~Resumer() {
        if (pid > 0) ::kill(pid, SIGCONT);
    }
};

TEST(MysqlServerPauseTest, ServerStopsAnsweringInTheMiddleOfTheOrders) {
    const test::MariadbServer own = test::LoadMariadbServer("FIXORA_PAUSED_MARIADB_STATE");
    ASSERT_FALSE(own.pid.empty());
    const Resumer server{static_cast<pid_t>(std::stoi(own.pid))};
    TempDir druv;
    TempDir work;
    const std::string earlier = "an earlier import file\r\n";
    test::WriteFile(work / kImportFileName, earlier);
    test::WriteFile(druv / "config.ini", faults::MysqlConfig(faults::ReaderSection(own)));

    // Orders of 40 MB: far more than the connection's buffers hold, so the server is still
    // sending when it stops.
    faults::AdminConnection admin(own);
    admin.Execute("CREATE TEMPORARY TABLE copied AS SELECT * FROM repairs ORDER BY iId LIMIT 1");
    admin.Execute("ALTER TABLE copied DROP COLUMN iId");
    admin.Execute("UPDATE copied SET sComment = REPEAT('x', 4000)");
    admin.Execute("INSERT INTO repairs SELECT seq + 1000000, copied.* FROM seq_1_to_10000, copied");

    // The orders query waits for this lock, so the runner can be held before the rows come.
    faults::AdminConnection holder(own);
    holder.Execute("LOCK TABLES repairs WRITE");
    TempDir capture;
    const std::string command =
        faults::HeadlessCommand(druv.path(), "Serwer: " + own.database, {work.path()});
    ASSERT_EQ(test::RunCommand("(" + command + " >" + (capture / "out") + " 2>" +
                               (capture / "err") + " & echo $! >" + (capture / "pid") +
                               "; wait $!; echo $? >" + (capture / "status.part") + "; mv " +
                               (capture / "status.part") + " " + (capture / "status") + ") &"),
              0);
    const auto state = [&] {
        return admin.Scalar("select state from information_schema.processlist where user = '" +
                            own.user + "' and info like 'select repairs.%'");
    };
    ASSERT_TRUE(WaitFor([&] { return state() == "Waiting for table metadata lock"; }))
        << test::ReadFile(capture / "out");
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(capture / "pid"); }));
    const Resumer runner{static_cast<pid_t>(std::stoi(test::ReadFile(capture / "pid")))};

    // The runner stands still while the server starts sending and fills the buffers between
    // them; then the server stops, and the runner reads what reached it and waits for more.
    ASSERT_EQ(::kill(runner.pid, SIGSTOP), 0);
    holder.Execute("UNLOCK TABLES");
    ASSERT_TRUE(WaitFor([&] {
        const std::string now = state();
        return !now.empty() && now != "Waiting for table metadata lock";
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(::kill(server.pid, SIGSTOP), 0);
    ASSERT_EQ(::kill(runner.pid, SIGCONT), 0);

    // Without a bound on each read it would wait for an hour.
    const bool ended = WaitFor([&] { return std::filesystem::exists(capture / "status"); }, 90);
    if (!ended) ::kill(runner.pid, SIGKILL);
    ASSERT_TRUE(ended) << "the export still waits for the stopped server";
    ::kill(server.pid, SIGCONT);

    faults::RunResult run;
    run.status = std::stoi(test::ReadFile(capture / "status"));
    run.out = test::ReadFile(capture / "out");
    run.err = test::ReadFile(capture / "err");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.lines(), test::Concat(test::Concat(test::ConnectLog("db_0", "Serwer", "MySQL"),
                                                     test::kExportLog),
                                        {test::ExportFailedLine(test::LastParagraph(run.err))}));
    EXPECT_EQ(run.err.rfind("Serwer MySQL \"" + own.host +
                                "\" przestał odpowiadać: przez 30 s nie przysłał ani nie "
                                "przyjął żadnych danych; eksport przerwano (",
                            0),
              0u)
        << run.err;
    EXPECT_EQ(work.List(), std::vector<std::string>{kImportFileName});
    EXPECT_EQ(test::ReadFile(work / kImportFileName), earlier);
}

}  // namespace
}  // namespace fixora
