// An export that stops part-way: a write that fails, a working folder the operator
// may not write, an SQL error and an invalid date in the middle of the orders.
// What counts: one clear message and no closing lines, the earlier import file byte
// for byte as it was, nothing else left in the working folder, no lock left on
// DRUV's database while the program stays open, and a complete file from the next run.
#include "file_faults.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "commands.h"
#include "complete_export.h"
#include "errors.h"
#include "expected_run.h"
#include "export_run.h"
#include "exports.h"
#include "fault_support.h"
#include "file_paths.h"
#include "files.h"
#include "fixtures.h"
#include "source.h"
#include "sqlite.h"
#include "status_mapping.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

using faults::RunOptions;
using test::TempDir;

struct ExportFault {
    const char* name;
    const char* break_sql;  // run on DRUV's database before the export
    const char* mend_sql;   // and after it, before the second run
    long file_size_limit_kib;
    bool read_only_folder;
    bool file_error;                 // a logged line; otherwise the error report (stderr)
    bool in_orders;                  // the progress lines all came before it stopped
    const char* cause;               // in the line or the error text
    unsigned earlier_file_mode = 0;  // the earlier import file's, when not as written
    const char* wrapper = nullptr;   // before the runner's command (POSIX)
};

// A file-size limit that the file's last bytes pass: the last block fails.
constexpr long kAllButTheLastBytes = -1;

// Test names and messages show the case's name, not its bytes.
void PrintTo(const ExportFault& c, std::ostream* os) { *os << c.name; }

const ExportFault kFaults[] = {
    {"FileSizeLimit", nullptr, nullptr, 1024, false, true, true, "File too large"},
    {"ReadOnlyWorkingFolder", nullptr, nullptr, 0, true, true, false, "Permission denied"},
    // hardware 3 belongs to the third order; abs() of the smallest integer fails as a step error.
    {"SqlErrorMidOrders",
     "alter table hardware rename to hardware_data; create view hardware as select iId, sHName, "
     "iHType, "
     "case when iId = 3 then abs(-9223372036854775807 - 1) else iStoreStatus end as iStoreStatus "
     "from hardware_data",
     "drop view hardware; alter table hardware_data rename to hardware", 0, false, false, true,
     "integer overflow"},
    {"InvalidDateMidOrders", "update repairs set iEndDate = '31.12.1969' where iId = 59",
     "update repairs set iEndDate = 60 where iId = 59", 0, false, false, true,
     "\"31.12.1969\" nie jest poprawną liczbą całkowitą"},
    // A write-protected earlier file is kept, not replaced behind its protection.
    {"WriteProtectedImportFile", nullptr, nullptr, 0, false, true, false, "Permission denied",
     0444},
    // A write error at each stage of the file's writer thread: its first block, one in the
    // middle, the last, and the flush of the commit.
    {"WriteErrorAtTheFirstBlock", nullptr, nullptr, 256, false, true, true, "File too large"},
    {"WriteErrorInTheMiddle", nullptr, nullptr, 6 * 1024, false, true, true, "File too large"},
    {"WriteErrorAtTheLastBlock", nullptr, nullptr, kAllButTheLastBytes, false, true, true,
     "File too large"},
    {"FlushErrorAtTheCommit", nullptr, nullptr, 0, false, true, true,
     "na dysku: Input/output error", 0,
     "strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:error=EIO:when=1"},
};

long FileSizeLimitKib(const ExportFault& fault) {
    if (fault.file_size_limit_kib != kAllButTheLastBytes) return fault.file_size_limit_kib;
    return static_cast<long>(PaddedExpectedImport().size() / 1024);
}

class ExportFaultTest : public ::testing::TestWithParam<ExportFault> {
  protected:
    void SetUp() override {
        faults::OpenToEveryone(druv_.path());
        faults::OpenToEveryone(work_.path());
        test::CreateSqliteDatabase(druv_ / "druv.db", {"druv_schema.sql", "druv_fixture.sql"});
        test::ExecuteSqlite(druv_ / "druv.db", kPadOrders);
        test::WriteFile(druv_ / "config.ini", faults::SqliteConfig("druv.db"));
        test::WriteFile(work_ / kImportFileName, kEarlierImport);
        if (GetParam().break_sql) test::ExecuteSqlite(druv_ / "druv.db", GetParam().break_sql);
    }

    void Mend() {
        if (GetParam().mend_sql) test::ExecuteSqlite(druv_ / "druv.db", GetParam().mend_sql);
    }

    void ExpectWorkingFolderAsBefore() {
        EXPECT_EQ(work_.List(), std::vector<std::string>{kImportFileName});
        EXPECT_EQ(test::ReadFile(work_ / kImportFileName), kEarlierImport);
        if (GetParam().earlier_file_mode != 0) {
            EXPECT_EQ(Mode(work_ / kImportFileName), GetParam().earlier_file_mode);
        }
    }

    // The permission bits; on Windows 0444 for a read-only file, 0666 otherwise.
    static unsigned Mode(const std::string& path) {
        return static_cast<unsigned>(std::filesystem::status(test::NativePath(path)).permissions() &
                                     std::filesystem::perms::mask);
    }
    static void SetMode(const std::string& path, unsigned mode) {
        std::filesystem::permissions(test::NativePath(path),
                                     static_cast<std::filesystem::perms>(mode));
    }

    TempDir druv_;
    TempDir work_;
};

TEST_P(ExportFaultTest, HeadlessRunnerStopsCleanlyAndTheNextRunCompletes) {
    const ExportFault& fault = GetParam();
    if (fault.file_size_limit_kib != 0) FIXORA_POSIX_ONLY("ulimit -f");
    if (fault.read_only_folder) FIXORA_POSIX_ONLY("another user, whom the folder's mode stops");
    if (fault.wrapper) FIXORA_POSIX_ONLY("a system call refused (strace)");
    RunOptions options{work_.path()};
    options.file_size_limit_kib = FileSizeLimitKib(fault);
    if (fault.wrapper) options.wrapper = fault.wrapper;
    options.as_nobody = fault.read_only_folder;
    // Another user, whom the file's mode stops (root is not stopped); on Windows the
    // file's read-only attribute stops every user.
    if (!faults::ReadOnlyFileStopsEveryUser())
        options.as_nobody = options.as_nobody || fault.earlier_file_mode != 0;
    if (options.as_nobody) FIXORA_AS_NOBODY();
    if (fault.read_only_folder) SetMode(work_.path(), 0555);
    if (fault.earlier_file_mode != 0) {
        SetMode(work_.path(), 0777);
        SetMode(work_ / kImportFileName, fault.earlier_file_mode);
    }

    const faults::RunResult run = faults::RunHeadless(druv_.path(), faults::kSqliteEntry, options);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    std::vector<std::string> expected = test::ConnectLog("db_0", "Sklep", "SQLite");
    if (fault.in_orders) expected = test::Concat(expected, test::kExportLog);
    std::vector<std::string> lines = run.lines();
    // Last, once the report is answered, the failed action's line.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), test::ExportFailedLine(test::LastParagraph(run.err)));
    lines.pop_back();
    if (fault.file_error) {
        // Exactly one file error line, naming the cause, before it.
        ASSERT_EQ(lines.size(), expected.size() + 1) << run.out;
        EXPECT_EQ(lines.back().rfind(kFileErrorPrefix, 0), 0u) << lines.back();
        EXPECT_NE(lines.back().find(fault.cause), std::string::npos) << lines.back();
        lines.pop_back();
    } else {
        EXPECT_NE(run.err.find(fault.cause), std::string::npos) << run.err;
    }
    EXPECT_EQ(lines, expected);
    ExpectWorkingFolderAsBefore();

    Mend();
    options.file_size_limit_kib = 0;
    options.wrapper.clear();
    if (fault.read_only_folder) SetMode(work_.path(), 0777);
    if (fault.earlier_file_mode != 0) SetMode(work_ / kImportFileName, 0666);
    const faults::RunResult again =
        faults::RunHeadless(druv_.path(), faults::kSqliteEntry, options);
    EXPECT_TRUE(test::CompleteExport(again, std::filesystem::canonical(work_.path()).string(),
                                     "db_0", "Sklep", "SQLite", PaddedExpectedImport()));
    EXPECT_EQ(work_.List(), std::vector<std::string>{kImportFileName});
}

INSTANTIATE_TEST_SUITE_P(Faults, ExportFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder at the import file's place (made by hand, or unpacked from an archive): the
// export stops with one file error line that names the file and the cause, the folder
// keeps what it holds, and no temporary file is left beside it.
TEST(ImportFilePlaceTest, FolderAtTheImportFilesPlaceIsKept) {
    TempDir druv;
    TempDir work;
    test::CreateSqliteDatabase(druv / "druv.db", {"druv_schema.sql", "druv_fixture.sql"});
    test::WriteFile(druv / "config.ini", faults::SqliteConfig("druv.db"));
    const std::string folder = work / kImportFileName;
    std::filesystem::create_directory(test::NativePath(folder));
    test::WriteFile(folder + kPathSeparator + "notatki.txt", kEarlierImport);

    const faults::RunResult run =
        faults::RunHeadless(druv.path(), faults::kSqliteEntry, RunOptions{work.path()});
    EXPECT_EQ(run.status, 1) << run.err;
    std::vector<std::string> lines = run.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), test::ExportFailedLine(test::LastParagraph(run.err)));
    lines.pop_back();
    ASSERT_FALSE(lines.empty());
    const std::string cwd = std::filesystem::canonical(work.path()).string();
    // The system's own text, on Windows as on Linux: not "Brak dostępu", which would send
    // the operator looking at permissions.
    EXPECT_EQ(lines.back(), kFileErrorPrefix + "Nie można zastąpić pliku \"" + cwd +
                                kPathSeparator + kImportFileName + "\": Is a directory");
    lines.pop_back();
    EXPECT_EQ(lines, test::Concat(test::ConnectLog("db_0", "Sklep", "SQLite"), test::kExportLog));
    EXPECT_EQ(work.List(), std::vector<std::string>{kImportFileName});
    EXPECT_TRUE(std::filesystem::is_directory(test::NativePath(folder)));
    EXPECT_EQ(test::ReadFile(folder + kPathSeparator + "notatki.txt"), kEarlierImport);
}

// The window stays open after the failure: no lock or open transaction may be left
// on DRUV's database, and the next export on the same connection must work.
class ExportFaultWhileOpenTest : public ExportFaultTest {
  protected:
    // Whether the export went through; what stopped it is thrown.
    bool Export(long file_size_limit_kib) {
        const auto run = [&] { return !test::Export(source_, statuses_, work_.path()).empty(); };
        if (file_size_limit_kib == 0) return run();
        return faults::UnderFileSizeLimit(file_size_limit_kib, run);
    }

    Source source_;
    StatusTable statuses_;
};

TEST_P(ExportFaultWhileOpenTest, LeavesNoLockOnTheDatabase) {
    if (GetParam().file_size_limit_kib != 0) FIXORA_POSIX_ONLY("a file-size limit (setrlimit)");
    test::ConnectSqlite(source_, statuses_, druv_.path());

    // A file error reaches the window as such, which alone shows it.
    try {
        Export(FileSizeLimitKib(GetParam()));
        ADD_FAILURE() << "the export should fail";
    } catch (const FileError& error) {
        EXPECT_TRUE(GetParam().file_error) << error.what();
        EXPECT_NE(std::string(error.what()).find(GetParam().cause), std::string::npos)
            << error.what();
    } catch (const Error& error) {
        EXPECT_FALSE(GetParam().file_error) << error.what();
    }
    EXPECT_TRUE(faults::NoProcessLocks(druv_ / "druv.db"));
    EXPECT_FALSE(source_.SQLTransaction1.Active());
    ExpectWorkingFolderAsBefore();

    Mend();
    EXPECT_NO_THROW(source_.BindSource(Engine::SQLite));
    ASSERT_TRUE(Export(0));
    EXPECT_TRUE(test::ReadFile(work_ / kImportFileName) == PaddedExpectedImport());
}

// Root writes into any folder, so the read-only folder has no in-process twin.
INSTANTIATE_TEST_SUITE_P(Faults, ExportFaultWhileOpenTest,
                         ::testing::Values(kFaults[0], kFaults[2], kFaults[3], kFaults[5],
                                           kFaults[6], kFaults[7]),
                         [](const auto& info) { return std::string(info.param.name); });

// The working folder removed while the program runs (started there, the window left open):
// "Dalej" stops with one file error line that says so, and nothing is written.
TEST(RemovedWorkingFolderTest, ExportGivesOneFileErrorLine) {
    FIXORA_POSIX_ONLY("a working folder removed while in use");
    TempDir druv;
    TempDir work;
    faults::OpenToEveryone(druv.path());
    test::CreateSqliteDatabase(druv / "druv.db", {"druv_schema.sql", "druv_fixture.sql"});
    test::WriteFile(druv / "config.ini", faults::SqliteConfig("druv.db"));
    const std::string gone = work / "gone";
    std::filesystem::create_directory(gone);
    RunOptions options{gone};
    // Removed just before the runner starts in it: still its working folder, without a path.
    options.wrapper = "sh -c " + test::Quote("rmdir \"$PWD\" && exec \"$@\"") + " sh";
    const faults::RunResult run = faults::RunHeadless(druv.path(), faults::kSqliteEntry, options);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.lines(),
              test::Concat(test::ConnectLog("db_0", "Sklep", "SQLite"),
                           {kFileErrorPrefix +
                                "Nie można ustalić bieżącego folderu: No such file or directory",
                            // No folder to tell of.
                            test::ExportFailedLine("")}));
    EXPECT_TRUE(work.List().empty());
}

}  // namespace
}  // namespace fixora
