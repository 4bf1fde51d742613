// The file fault tests that need POSIX: a system call refused (strace), a file's owner
// and permission bits, a mount namespace.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "commands.h"
#include "complete_export.h"
#include "expected_run.h"
#include "export_run.h"
#include "fault_support.h"
#include "file_faults.h"
#include "files.h"
#include "sqlite.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

using faults::RunOptions;
using test::TempDir;

// Linux only, as the request is. The writeback that the export starts as it writes (every 8 MiB) is
// a request that some systems do not know (ENOSYS, as in some sandboxes): the file is then complete
// all the same, made durable by the fsync alone.
TEST(WritebackTest, SystemWithoutTheRequestStillGetsTheCompleteFile) {
    constexpr int kTimes = 3;  // 18 MiB of remarks: two spans
    TempDir druv;
    TempDir work;
    test::CreateSqliteDatabase(druv / "druv.db", {"druv_schema.sql", "druv_fixture.sql"});
    for (int i = 0; i < kTimes; ++i) test::ExecuteSqlite(druv / "druv.db", kPadOrders);
    test::WriteFile(druv / "config.ini", faults::SqliteConfig("druv.db"));
    test::WriteFile(work / kImportFileName, kEarlierImport);

    RunOptions options{work.path()};
    options.wrapper =
        "strace -f -qq -o /dev/null -e trace=sync_file_range -e "
        "inject=sync_file_range:error=ENOSYS";
    const faults::RunResult run = faults::RunHeadless(druv.path(), faults::kSqliteEntry, options);
    EXPECT_TRUE(test::CompleteExport(run, std::filesystem::canonical(work.path()).string(), "db_0",
                                     "Sklep", "SQLite", PaddedExpectedImport(kTimes)));
    EXPECT_EQ(work.List(), std::vector<std::string>{kImportFileName});
}

TEST_P(ImportFileModeTest, ReplacementKeepsThePermissionBits) {
    FIXORA_POSIX_ONLY("a file's owner and permission bits");
    FIXORA_ROOT_ONLY("the earlier file given to another user (chown)");
    FIXORA_AS_NOBODY();
    TempDir druv;
    TempDir work;
    faults::OpenToEveryone(druv.path());
    ASSERT_EQ(::chmod(work.path().c_str(), 0777), 0);
    test::CreateSqliteDatabase(druv / "druv.db", {"druv_schema.sql", "druv_fixture.sql"});
    test::WriteFile(druv / "config.ini", faults::SqliteConfig("druv.db"));
    const std::string file = work / kImportFileName;
    test::WriteFile(file, kEarlierImport);
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(file.c_str(), GetParam()), 0);

    RunOptions options{work.path()};
    options.as_nobody = true;
    const faults::RunResult run = faults::RunHeadless(druv.path(), faults::kSqliteEntry, options);
    EXPECT_TRUE(test::CompleteExport(run, std::filesystem::canonical(work.path()).string(), "db_0",
                                     "Sklep", "SQLite"));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, GetParam());
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(work.List(), std::vector<std::string>{kImportFileName});
}

INSTANTIATE_TEST_SUITE_P(Faults, ImportFileModeTest, kImportFileModes, ImportFileModeName);

// A full disk for real: a 64 KiB file system (tmpfs, in a mount namespace of the
// test's own) as the working folder; then the operator makes room and runs again.
TEST(DiskFullTest, FullFileSystemStopsCleanlyAndTheNextRunCompletes) {
    FIXORA_POSIX_ONLY("a mount namespace with a small tmpfs");
    FIXORA_ROOT_ONLY("a mount namespace with a small tmpfs (unshare --mount, mount)");
    TempDir druv;
    TempDir work;
    TempDir seen;  // what each run printed and left, copied out of the namespace
    test::CreateSqliteDatabase(druv / "druv.db", {"druv_schema.sql", "druv_fixture.sql"});
    test::ExecuteSqlite(druv / "druv.db", kPadOrders);
    test::WriteFile(druv / "config.ini", faults::SqliteConfig("druv.db"));
    test::WriteFile(seen / "earlier", kEarlierImport);
    const std::string w = test::Quote(work.path());
    const std::string run =
        faults::HeadlessCommand(druv.path(), faults::kSqliteEntry, {work.path()});
    const auto run_into = [&](const std::string& name) {
        const std::string to = test::Quote(seen / name);
        return "{ mkdir -p " + to + "/files && " + run + " >" + to + "/out 2>" + to +
               "/err; echo $? >" + to + "/status; cp -a " + w + "/. " + to + "/files/; }";
    };
    const std::string script = "mount -t tmpfs -o size=64k fixora-full " + w + " && cp " +
                               test::Quote(seen / "earlier") + " " + w + "/" + kImportFileName +
                               " && " + run_into("full") + " && mount -o remount,size=16m " + w +
                               " && " + run_into("room");
    std::string err;
    ASSERT_EQ(
        test::RunCommand("unshare --mount --propagation private bash -c " + test::Quote(script),
                         nullptr, &err),
        0)
        << err;
    const auto lines_of = [&](const std::string& name) {
        faults::RunResult result;
        result.out = test::ReadFile(seen / (name + "/out"));
        return result.lines();
    };
    const std::string cwd = std::filesystem::canonical(work.path()).string();

    EXPECT_EQ(test::ReadFile(seen / "full/status"), "1\n");
    EXPECT_EQ(
        lines_of("full"),
        test::Concat(
            test::Concat(test::ConnectLog("db_0", "Sklep", "SQLite"), test::kExportLog),
            {kFileErrorPrefix + "Nie można zapisać pliku \"" + cwd + "/" + kImportFileName +
                 "\": Dysk pełny (No space left on device)",
             test::ExportFailedLine(test::LastParagraph(test::ReadFile(seen / "full/err")))}));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(seen / "full/files")) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{kImportFileName});
    EXPECT_EQ(test::ReadFile(seen / "full/files/" + kImportFileName), kEarlierImport);

    EXPECT_EQ(test::ReadFile(seen / "room/status"), "0\n") << test::ReadFile(seen / "room/err");
    EXPECT_EQ(lines_of("room"), test::CompleteLog("db_0", "Sklep", "SQLite", cwd));
    EXPECT_TRUE(test::WithExportMoment(test::ReadFile(seen / "room/files/" + kImportFileName)) ==
                PaddedExpectedImport());
}

}  // namespace
}  // namespace fixora
