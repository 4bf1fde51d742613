// The headless runner as a script would use it: its output, exit code and files.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands.h"
#include "complete_export.h"
#include "expected_run.h"
#include "export_run.h"
#include "files.h"
#include "fixtures.h"
#include "headless_platform.h"
#include "mariadb_server.h"
#include "sqlite.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

using test::CommandResult;
using test::Quote;
using test::RunnerNeed;
using test::TempDir;
using test::WithExportMoment;

using Output = test::Program::Output;

// environment: NAME=value pairs added to the test's own.
CommandResult RunHeadless(const std::string& cwd, const std::vector<std::string>& args,
                          const std::vector<std::string>& environment = {},
                          Output output = Output::Captured) {
    return test::Run(test::Program{FIXORA_HEADLESS, args, cwd, environment, output});
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::CreateSqliteDatabase(druv_ / "dane.db", {"druv_schema.sql", "druv_fixture.sql"});
        std::filesystem::create_directory(druv_ / "dane");
        std::filesystem::rename(druv_ / "dane.db", druv_ / "dane/druv.db");
        const test::MariadbServer server = test::LoadMariadbServer();
        // Written as DRUV on Windows writes it: CR LF, a backslash in dbfile.
        test::WriteFile(druv_ / "config.ini",
                        "[db_0]\r\ndescription=Sklep\r\ndatabase=druv.db\r\nengine="
                        "SQLite\r\ndbfile=dane\\druv.db\r\n"
                        "[db_1]\r\ndatabase=bez opisu\r\nengine=SQLite\r\n"
                        "[db_3]\r\ndescription=Serwer\r\ndatabase=" +
                            server.database +
                            "\r\nengine=MySQL\r\n"
                            "hostname=" +
                            server.host + "\r\nport=" + server.port +
                            "\r\nusername=" + server.user + "\r\npassword=" + server.password +
                            "\r\n"
                            "[db_10]\r\ndescription=Stara\r\ndatabase=fb\r\nengine=mysql\r\n"
                            "[db_11]\r\ndescription=Za daleko\r\ndatabase=x\r\nengine=SQLite\r\n");
        password_ = server.password;
    }

    // A shop in folder (created here) whose config.ini a Windows program wrote in
    // Windows-1250: one entry, described "Serwis główny" in that code page's bytes.
    void MakeWindows1250Shop(const std::string& folder) {
        std::filesystem::create_directory(test::NativePath(folder));
        std::filesystem::copy_file(test::NativePath(druv_ / "dane/druv.db"),
                                   test::NativePath(folder + "/druv.db"));
        test::WriteFile(
            folder + "/config.ini",
            "[db_0]\r\ndescription=Serwis g\xb3\xf3wny\r\ndatabase=druv.db\r\nengine=SQLite\r\n"
            "dbfile=druv.db\r\n");
    }

    TempDir druv_;
    TempDir work_;
    std::string password_;
};

TEST_F(HeadlessTest, ListsTheEntries) {
    const CommandResult run = RunHeadless(work_.path(), {druv_.path()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Sklep: druv.db\nSerwer: druv_fixture\nStara: fb\n");
}

struct EngineCase {
    const char* name;
    const char* entry;
    const char* section;
    const char* description;
    const char* engine;
};

class HeadlessExportTest : public HeadlessTest, public ::testing::WithParamInterface<EngineCase> {};

TEST_P(HeadlessExportTest, ExportsTheCompleteFile) {
    const CommandResult run = RunHeadless(work_.path(), {druv_.path(), GetParam().entry});
    EXPECT_TRUE(test::CompleteExport(run, work_.path(), GetParam().section, GetParam().description,
                                     GetParam().engine));
    // Spelt out, not kImportFileName: a rename of the constant must fail here.
    EXPECT_EQ(work_.List(), std::vector<std::string>{"fixora-online-import.xml"});
    EXPECT_EQ(run.out.find(password_), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Engines, HeadlessExportTest,
    ::testing::Values(EngineCase{"SQLite", "Sklep: druv.db", "db_0", "Sklep", "SQLite"},
                      EngineCase{"MySQL", "Serwer: druv_fixture", "db_3", "Serwer", "MySQL"}),
    [](const auto& info) { return std::string(info.param.name); });

// The window's report of no entry chosen, its first line the list's own.
const std::string kNoEntryChosen =
    "Out of bounds.\nNie wybrano bazy danych w kroku 2: wybierz wpis z listy (wpisany tekst musi "
    "być dokładnie jednym z wpisów) i spróbuj ponownie.\n";

TEST_F(HeadlessTest, EntryNotInTheListIsNoSelection) {
    const CommandResult run = RunHeadless(work_.path(), {druv_.path(), "Za daleko: x"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, test::kConnectFailedLine + "\n");
    EXPECT_EQ(run.err,
              kNoEntryChosen +
                  "Bazy danych w config.ini:\nSklep: druv.db\nSerwer: druv_fixture\nStara: fb\n");
    EXPECT_EQ(work_.List(), std::vector<std::string>{});
}

TEST_F(HeadlessTest, LowerCaseEngineIsUnsupported) {
    const CommandResult run = RunHeadless(work_.path(), {druv_.path(), "Stara: fb"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              Lines({"Sekcja: db_10", "Polaczenie: Stara", "Typ: mysql",
                     "Blad: nie wspieramy bazy tego typu \"mysql\" , proszę kontaktowac sie z "
                     "pomoc@fixora.online"}));
    EXPECT_EQ(work_.List(), std::vector<std::string>{});
}

// A shop whose config.ini a Windows program wrote in Windows-1250, in a folder whose
// name is not UTF-8 either: entry and folder are used with their own bytes.
TEST_F(HeadlessTest, Windows1250EntryAndFolderKeepTheirBytes) {
    if (const auto why = test::Unavailable(RunnerNeed::kByteNames)) GTEST_SKIP() << *why;
    const std::string folder = druv_ / "Serwis g\xb3\xf3wny";
    MakeWindows1250Shop(folder);
    const std::string entry = "Serwis g\xb3\xf3wny: druv.db";

    const CommandResult listed = RunHeadless(work_.path(), {folder});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, entry + "\n");

    const CommandResult run = RunHeadless(work_.path(), {folder, entry});
    EXPECT_TRUE(test::CompleteExport(run, work_.path(), "db_0", "Serwis główny", "SQLite"));

    // The same entry in UTF-8 is not the entry config.ini holds. Standard error, read by a
    // person, shows the entry's bytes that are not UTF-8 as \xNN.
    const CommandResult utf8 = RunHeadless(work_.path(), {folder, "Serwis główny: druv.db"});
    EXPECT_EQ(utf8.status, 1);
    EXPECT_EQ(utf8.err,
              kNoEntryChosen + "Bazy danych w config.ini:\nSerwis g\\xb3\\xf3wny: druv.db\n");
}

// On Windows, where the operator types the entry back in a console, the entry of a
// Windows-1250 config.ini is listed as the window shows it, and that text is the entry.
TEST_F(HeadlessTest, Windows1250EntryIsListedAsTheWindowShowsIt) {
    if (const auto why = test::Unavailable(RunnerNeed::kEntryAsShown)) GTEST_SKIP() << *why;
    const std::string folder = druv_ / "Serwis główny";
    MakeWindows1250Shop(folder);
    const std::string entry = "Serwis główny: druv.db";

    const CommandResult listed = RunHeadless(work_.path(), {folder});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, entry + "\n");

    const CommandResult run = RunHeadless(work_.path(), {folder, entry});
    EXPECT_TRUE(test::CompleteExport(run, work_.path(), "db_0", "Serwis główny", "SQLite"));
}

struct ExitCase {
    const char* name;
    std::vector<std::string> args;  // "DRUV" stands for the test's DRUV folder
    std::vector<std::string> environment;
    Output output;
    int status;
    const char* err;  // a part of standard error
};

class HeadlessExitTest : public HeadlessTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(HeadlessExitTest, EndsWithItsCode) {
    std::vector<std::string> args = GetParam().args;
    if (GetParam().output == Output::Full) {
        if (const auto why = test::Unavailable(RunnerNeed::kFullDevice)) GTEST_SKIP() << *why;
    }
    for (std::string& arg : args) {
        if (arg == "DRUV") arg = druv_.path();
        if (arg == "DRUV/dane") arg = druv_ / "dane";
        if (arg == "DRUV/none") arg = druv_ / "none";
    }
    const CommandResult run =
        RunHeadless(work_.path(), args, GetParam().environment, GetParam().output);
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    EXPECT_NE(run.err.find(GetParam().err), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessExitTest,
    ::testing::Values(
        ExitCase{"Help", {"--help"}, {}, Output::Captured, 0, ""},
        ExitCase{"NoArguments", {}, {}, Output::Captured, 2, "headless-export FOLDER_DRUV [WPIS]"},
        ExitCase{"TooManyArguments",
                 {"DRUV", "Sklep: druv.db", "x"},
                 {},
                 Output::Captured,
                 2,
                 "headless-export"},
        ExitCase{"UnusablePlatformIsNotUsed",
                 {"DRUV"},
                 {"QT_QPA_PLATFORM=nonsense"},
                 Output::Captured,
                 0,
                 ""},
        ExitCase{
            "MissingFolder", {"DRUV/none"}, {}, Output::Captured, 1, "Folder DRUV nie istnieje: "},
        ExitCase{"MissingFolderOnExport",
                 {"DRUV/none", "Sklep: druv.db"},
                 {},
                 Output::Captured,
                 1,
                 "Folder DRUV nie istnieje: "},
        ExitCase{"FolderWithoutConfig",
                 {"DRUV/dane"},
                 {},
                 Output::Captured,
                 1,
                 "\" nie ma pliku config.ini, więc nie jest to folder DRUV.Serwis."},
        ExitCase{"ClosedOutputWhileListing", {"DRUV"}, {}, Output::Closed, 1, ""},
        ExitCase{
            "ClosedOutputWhileExporting", {"DRUV", "Sklep: druv.db"}, {}, Output::Closed, 1, ""},
        ExitCase{"FullDeviceWhileExporting", {"DRUV", "Sklep: druv.db"}, {}, Output::Full, 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessTest, HelpPrintsTheUsageAndExitCodes) {
    const CommandResult run = RunHeadless(work_.path(), {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Użycie: headless-export FOLDER_DRUV [WPIS]"), std::string::npos);
    EXPECT_NE(run.out.find("Kody wyjścia: 0"), std::string::npos);
    EXPECT_EQ(run.err, "");
}

TEST_F(HeadlessTest, DemoFolderExportsWellFormedXml) {
    const std::string demo = std::string(FIXORA_BUILD_DIR) + "/demo/druv";
    const CommandResult run = RunHeadless(work_.path(), {demo, "Demo serwis (SQLite): druv.db"});
    ASSERT_EQ(run.status, 0) << run.err;
    if (const auto why = test::Unavailable(RunnerNeed::kXmlChecker)) GTEST_SKIP() << *why;
    EXPECT_EQ(test::RunCommand("xmllint --noout " + (work_ / kImportFileName)), 0);
}

}  // namespace
}  // namespace fixora
