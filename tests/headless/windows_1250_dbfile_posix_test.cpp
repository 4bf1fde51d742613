// config.ini as DRUV writes it, in Windows-1250, with Polish letters in dbfile. The folder
// on disk has its name in UTF-8 (a copy from Windows); but a folder whose name really is
// in those bytes is still the one dbfile names. The rule of systems whose names are bytes;
// on Windows tools/windows/test.sh checks the export against this one.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "commands.h"
#include "complete_export.h"
#include "expected_run.h"
#include "export_run.h"
#include "files.h"
#include "fixtures.h"
#include "sqlite.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

const std::string kDbfile =
    "dane \xb3\xf3"
    "d\x9f\\druv.db";  // dane łódź\druv.db
const std::string kFolderInWindows1250 =
    "dane \xb3\xf3"
    "d\x9f";
const std::string kFolderInUtf8 = "dane łódź";

struct DbfileCase {
    const char* name;
    const char* fixture_in;  // the folder holding the fixture's database, or none
    const char* empty_in;    // a folder holding an empty file of that name, or none
    const char* error;       // none: the export completes
};

void PrintTo(const DbfileCase& c, std::ostream* os) { *os << c.name; }

class Windows1250DbfileTest : public ::testing::TestWithParam<DbfileCase> {};

TEST_P(Windows1250DbfileTest, OpensTheFolderDbfileNames) {
    test::TempDir druv;
    test::TempDir work;
    test::WriteFile(druv / "config.ini",
                    "[db_0]\r\ndescription=Sklep\r\ndatabase=druv.db\r\nengine=SQLite\r\ndbfile=" +
                        kDbfile + "\r\n");
    if (const char* folder = GetParam().fixture_in) {
        std::filesystem::create_directory(druv / folder);
        test::CreateSqliteDatabase(druv / folder + "/druv.db",
                                   {"druv_schema.sql", "druv_fixture.sql"});
    }
    if (const char* folder = GetParam().empty_in) {
        std::filesystem::create_directory(druv / folder);
        test::WriteFile(druv / folder + "/druv.db", "");
    }

    const test::CommandResult run =
        test::Run("cd " + test::Quote(work.path()) + " && " + test::Quote(FIXORA_HEADLESS) + " " +
                  test::Quote(druv.path()) + " 'Sklep: druv.db'");
    if (GetParam().error) {
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(GetParam().error), std::string::npos) << run.err;
        EXPECT_TRUE(work.List().empty());
        return;
    }
    EXPECT_TRUE(test::CompleteExport(run, work.path(), "db_0", "Sklep", "SQLite"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Windows1250DbfileTest,
    ::testing::Values(DbfileCase{"FolderNamedInUtf8", kFolderInUtf8.c_str(), nullptr, nullptr},
                      DbfileCase{"FolderNamedInTheseBytes", kFolderInWindows1250.c_str(),
                                 kFolderInUtf8.c_str(), nullptr},
                      // The path named is the one the operator can read.
                      DbfileCase{"NoSuchFolder", nullptr, nullptr,
                                 "dane łódź/druv.db\": nie ma folderu \""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fixora
