// The headless runner as a script would use it: its output, exit code and files.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "export/export_run.h"
#include "tests/support/test_support.h"

namespace fixora {
namespace {

using test::TempDir;

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

RunResult RunHeadless(const std::string& cwd, const std::vector<std::string>& args) {
    std::string command = "cd " + Quote(cwd) + " && " + Quote(FIXORA_HEADLESS);
    for (const std::string& arg : args) command += " " + Quote(arg);
    RunResult run;
    run.status = test::RunCommand(command, &run.out, &run.err);
    return run;
}

// Hidden equipment types are deleted as of the moment of the run.
std::string WithExportMoment(const std::string& file) {
    static const std::regex moment("<deleted_at>\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d</deleted_at>");
    return std::regex_replace(file, moment, "<deleted_at>" + test::kExportMoment + "</deleted_at>");
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

const std::string kReady = "Polaczono z baza, program gotowy do eksportu. Nacisnij przycisk Dalej aby zacząć";

std::vector<std::string> CompleteRunLog(const std::string& section, const std::string& description,
                                        const std::string& engine, const std::string& cwd) {
    std::vector<std::string> lines = {"Sekcja: " + section, "Polaczenie: " + description, "Typ: " + engine, kReady};
    lines.insert(lines.end(), test::kExportLog.begin(), test::kExportLog.end());
    lines.insert(lines.end(), {"Zakonczono", std::string(54, '-'),
                               "Dane eksportu znajduja sie w pliku: " + cwd + "/" + kImportFileName});
    return lines;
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
                        "[db_0]\r\ndescription=Sklep\r\ndatabase=druv.db\r\nengine=SQLite\r\ndbfile=dane\\druv.db\r\n"
                        "[db_1]\r\ndatabase=bez opisu\r\nengine=SQLite\r\n"
                        "[db_3]\r\ndescription=Serwer\r\ndatabase=" + server.database + "\r\nengine=MySQL\r\n"
                        "hostname=" + server.host + "\r\nport=" + server.port + "\r\nusername=" + server.user +
                        "\r\npassword=" + server.password + "\r\n"
                        "[db_10]\r\ndescription=Stara\r\ndatabase=fb\r\nengine=mysql\r\n"
                        "[db_11]\r\ndescription=Za daleko\r\ndatabase=x\r\nengine=SQLite\r\n");
        password_ = server.password;
    }

    TempDir druv_;
    TempDir work_;
    std::string password_;
};

TEST_F(HeadlessTest, ListsTheEntries) {
    const RunResult run = RunHeadless(work_.path(), {druv_.path()});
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
    const RunResult run = RunHeadless(work_.path(), {druv_.path(), GetParam().entry});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, Lines(CompleteRunLog(GetParam().section, GetParam().description, GetParam().engine,
                                            work_.path())));
    EXPECT_EQ(WithExportMoment(test::ReadFile(work_ / kImportFileName)),
              test::ExpectedImport("druv_fixture.expected.xml"));
    EXPECT_EQ(work_.List(), std::vector<std::string>{kImportFileName});
    EXPECT_EQ(run.out.find(password_), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, HeadlessExportTest,
                         ::testing::Values(EngineCase{"SQLite", "Sklep: druv.db", "db_0", "Sklep", "SQLite"},
                                           EngineCase{"MySQL", "Serwer: druv_fixture", "db_3", "Serwer", "MySQL"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessTest, EntryNotInTheListIsNoSelection) {
    const RunResult run = RunHeadless(work_.path(), {druv_.path(), "Za daleko: x"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Out of bounds.\n");
    EXPECT_EQ(work_.List(), std::vector<std::string>{});
}

TEST_F(HeadlessTest, LowerCaseEngineIsUnsupported) {
    const RunResult run = RunHeadless(work_.path(), {druv_.path(), "Stara: fb"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, Lines({"Sekcja: db_10", "Polaczenie: Stara", "Typ: mysql",
                              "Blad: nie wspieramy bazy tego typu \"mysql\" , proszę kontaktowac sie z "
                              "pomoc@fixora.online"}));
    EXPECT_EQ(work_.List(), std::vector<std::string>{});
}

TEST_F(HeadlessTest, DemoFolderExportsWellFormedXml) {
    const std::string demo = std::string(FIXORA_BUILD_DIR) + "/demo/druv";
    const RunResult run = RunHeadless(work_.path(), {demo, "Demo serwis (SQLite): druv.db"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(test::RunCommand("xmllint --noout " + (work_ / kImportFileName)), 0);
}

}  // namespace
}  // namespace fixora
