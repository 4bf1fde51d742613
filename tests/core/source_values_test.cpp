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
    Engine engine;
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
                   Engine::MySQL,
                   {"db_2", "druv", "10.0.0.5", "tajne", "odczyt", "3307", ""},
                   false},
        ValuesCase{
            "Sqlite", "db_2", Engine::SQLite, {"db_2", "", "", "", "", "", "dane\\druv.db"}, true},
        // The engine given decides, whatever else the section holds; an unsupported one
        // reads nothing.
        ValuesCase{
            "Unsupported", "db_2", Engine::Unsupported, {"db_2", "", "", "", "", "", ""}, false},
        ValuesCase{
            "AbsentSection", "db_5", Engine::MySQL, {"db_5", "", "", "", "", "", ""}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SectionKeysTest, EngineAndDescriptionAreTheSectionsOwn) {
    const test::TempDir folder;
    test::WriteFile(folder / "config.ini", kConfig);
    const Catalogue read = Catalogue::Read(folder.path());
    EXPECT_EQ(read.EngineOf("db_2").engine, Engine::MySQL);
    EXPECT_EQ(read.Description("db_2"), "Sklep");
    EXPECT_EQ(read.EngineOf("db_3").engine, Engine::Unsupported);
    EXPECT_EQ(read.EngineOf("db_3").text, "");
}

// config.ini's engine names a kind only as DRUV writes it, byte for byte; the text stays
// as written, for the log and the message about it.
struct EngineCase {
    const char* text;
    Engine engine;
};

class EngineTest : public ::testing::TestWithParam<EngineCase> {};

TEST_P(EngineTest, OnlyTheExactNamesAreSupported) {
    const EngineSetting setting = ParseEngine(GetParam().text);
    EXPECT_EQ(setting.engine, GetParam().engine);
    EXPECT_EQ(setting.text, GetParam().text);
    EXPECT_EQ(setting.Supported(), GetParam().engine != Engine::Unsupported);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineTest,
                         ::testing::Values(EngineCase{"MySQL", Engine::MySQL},
                                           EngineCase{"SQLite", Engine::SQLite},
                                           EngineCase{"mysql", Engine::Unsupported},
                                           EngineCase{"MYSQL", Engine::Unsupported},
                                           EngineCase{"sqlite", Engine::Unsupported},
                                           EngineCase{"\"MySQL\"", Engine::Unsupported},
                                           EngineCase{"MySQL\x01", Engine::Unsupported},
                                           EngineCase{"MariaDB", Engine::Unsupported},
                                           EngineCase{"", Engine::Unsupported}));

// What "Dalej" names when a section changed since "Polącz": the keys, never the values.
TEST(ChangedKeysTest, NamesEveryChangedKeyInOrder) {
    SourceValues before;
    before.section = "db_2";
    before.database = "druv";
    before.hostname = "10.0.0.5";
    before.password = "tajne";
    before.username = "odczyt";
    before.port = "3307";
    before.dbfile = "druv.db";
    EXPECT_EQ(ChangedKeys(before, before), std::vector<std::string>{});
    SourceValues now = before;
    now.password = "nowe";
    EXPECT_EQ(ChangedKeys(before, now), std::vector<std::string>{"password"});
    now.port = "3308";
    now.database = "druv2";
    now.dbfile = "inny.db";
    now.hostname = "10.0.0.6";
    now.username = "inny";
    EXPECT_EQ(ChangedKeys(before, now),
              (std::vector<std::string>{"database", "hostname", "password", "username", "port",
                                        "dbfile"}));
}

}  // namespace
}  // namespace fixora
