#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "catalogue.h"
#include "files.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

// One section holding every key either engine reads, each with a value of its own.
const std::string kConfig =
    "[db_2]\r\ndescription=Sklep\r\nengine=MySQL\r\ndatabase=druv\r\nhostname=10.0.0.5\r\n"
    "password=tajne\r\nusername=odczyt\r\nport=3307\r\ndbfile=dane\\druv.db\r\n";

struct ValuesCase {
    const char* name;
    std::string section;
    std::string engine;
    // section, database, hostname, password, username, port, dbfile
    std::vector<std::string> expected;
    bool folder_set;  // whether folder is the DRUV folder (else empty)
};

void PrintTo(const ValuesCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> Fields(const SourceValues& v) {
    return {v.section, v.database, v.hostname, v.password, v.username, v.port, v.dbfile};
}

class SourceValuesTest : public ::testing::TestWithParam<ValuesCase> {};

TEST_P(SourceValuesTest, EachEngineReadsItsOwnKeys) {
    const ValuesCase& c = GetParam();
    const test::TempDir folder;
    test::WriteFile(folder / "config.ini", kConfig);
    const SourceValues values =
        Catalogue::Read(folder.path()).ReadSourceValues(c.section, c.engine);
    EXPECT_EQ(Fields(values), c.expected);
    EXPECT_EQ(values.folder, c.folder_set ? folder.path() : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SourceValuesTest,
    ::testing::Values(
        ValuesCase{"MySql",
                   "db_2",
                   "MySQL",
                   {"db_2", "druv", "10.0.0.5", "tajne", "odczyt", "3307", ""},
                   false},
        ValuesCase{"Sqlite", "db_2", "SQLite", {"db_2", "", "", "", "", "", "dane\\druv.db"}, true},
        // The engine given decides, whatever else the section holds.
        ValuesCase{"OtherEngineAsSqlite",
                   "db_2",
                   "Access",
                   {"db_2", "", "", "", "", "", "dane\\druv.db"},
                   true},
        ValuesCase{"AbsentSection", "db_5", "MySQL", {"db_5", "", "", "", "", "", ""}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SectionKeysTest, EngineAndDescriptionAreTheSectionsOwn) {
    const test::TempDir folder;
    test::WriteFile(folder / "config.ini", kConfig);
    const Catalogue read = Catalogue::Read(folder.path());
    EXPECT_EQ(read.Engine("db_2"), "MySQL");
    EXPECT_EQ(read.Description("db_2"), "Sklep");
    EXPECT_EQ(read.Engine("db_3"), "");
}

}  // namespace
}  // namespace fixora
