// A shop's folders deep in a file server's tree, on Windows: the database and the working
// folder each further down than MAX_PATH (260 characters) and than the 1040 bytes of
// SQLite's default Windows file layer. (SQLite's POSIX layer stops at 512 bytes, and
// Linux shops do not keep DRUV that deep: no POSIX twin.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "export_run.h"
#include "exports.h"
#include "file_access.h"
#include "files.h"
#include "fixtures.h"
#include "source.h"
#include "sqlite.h"
#include "status_table.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

// Windows' refusal of a long path is told with its code as every Windows code is told, and
// with the way out.
TEST(LongPathsTest, TellsTheRefusalWithItsCode) {
    EXPECT_EQ(PathTooLong("C:\\serwis\\druv.db", 206),
              "ścieżka \"C:\\serwis\\druv.db\" jest za długa: Windows przyjmuje ścieżki krótsze "
              "niż 260 znaków, chyba że włączono w nim obsługę długich ścieżek. Użyj folderu o "
              "krótszej ścieżce albo poproś administratora o włączenie długich ścieżek (w "
              "rejestrze HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\FileSystem "
              "wartość LongPathsEnabled = 1) i uruchom program ponownie (kod Windows 206)");
    EXPECT_EQ(PathTooLong("C:\\serwis\\druv.db", 5), "");
}

TEST(LongPathsTest, ExportsFromAndIntoFoldersDeeperThanWindowsLimits) {
    test::TempDir druv_root;
    test::TempDir work_root;
    std::string druv = druv_root.path();
    std::string work = work_root.path();
    for (char level = 'a'; level < 'f'; ++level) {
        druv += kPathSeparator + std::string(240, level);
        work += kPathSeparator + std::string(240, level);
    }
    std::filesystem::create_directories(test::NativePath(druv));
    std::filesystem::create_directories(test::NativePath(work));
    // Made above and moved down: the test's own SQLite opens stop at 1040 bytes.
    test::CreateSqliteDatabase(druv_root / "druv.db", {"druv_schema.sql", "druv_fixture.sql"});
    std::filesystem::rename(test::NativePath(druv_root / "druv.db"),
                            test::NativePath(druv + kPathSeparator + "druv.db"));
    Source source;
    StatusTable statuses;
    ASSERT_NO_THROW(test::ConnectSqlite(source, statuses, druv));
    const std::string file = work + kPathSeparator + kImportFileName;
    ASSERT_EQ(test::Export(source, statuses, work), file);
    EXPECT_EQ(test::ReadFile(file), test::ExpectedImport("druv_fixture.expected.xml"));
}

}  // namespace
}  // namespace fixora
