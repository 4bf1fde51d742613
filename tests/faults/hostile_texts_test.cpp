// Hostile texts in DRUV's database (markup, quotes, control bytes, bytes that are not
// UTF-8, very long values, emoji): the import file stays well-formed XML for a real parser,
// and each value arrives with exactly the bytes that reading it (as Windows-1250 where it is
// not UTF-8) and the escaping rules give.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands.h"
#include "expected_run.h"
#include "export_run.h"
#include "fault_support.h"
#include "files.h"
#include "sqlite.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

using test::TempDir;

const std::string kFffd = "\xEF\xBF\xBD";

std::string Times(const std::string& text, std::size_t count) {
    std::string out;
    out.reserve(text.size() * count);
    for (std::size_t i = 0; i < count; ++i) out += text;
    return out;
}

struct HostileText {
    const char* name;
    std::string sql;       // an SQLite expression for the value as DRUV stored it
    std::string expected;  // the element's content in the import file
};

// Each becomes the name of one DRUV user; the employees section writes it escaped.
std::vector<HostileText> Texts() {
    return {
        {"Markup", "'<a href=\"x\">&amp;</a>'", "&lt;a href=\"x\"&gt;&amp;amp;&lt;/a&gt;"},
        {"QuotesAndApostrophes", "'\"Serwis\" ''u Jana'''", "\"Serwis\" 'u Jana'"},
        {"CdataEnd", "']]>'", "]]&gt;"},
        {"ControlBytesDropped", "CAST(X'4101021F0B0C1B42' AS TEXT)", "AB"},
        {"TabLfCrKept", "CAST(X'41090A0D42' AS TEXT)", "A\t\n\rB"},
        {"DelAndC1Kept", "CAST(X'417FC280C29F42' AS TEXT)",
         "A\x7F\xC2\x80\xC2\x9F"
         "B"},
        {"NulByte", "CAST(X'410042' AS TEXT)", "AB"},
        // A value that is not UTF-8 is read as Windows-1250, byte by byte; 0x90 is none of
        // its characters.
        {"LoneContinuationBytes", "CAST(X'4180BF42' AS TEXT)", "A€żB"},
        {"SequenceCutAtTheEnd", "CAST(X'41E282' AS TEXT)", "Aâ‚"},
        {"SequenceCutByAscii", "CAST(X'31323334353637F09F9128' AS TEXT)", "1234567đź‘("},
        {"Overlong", "CAST(X'C0AFE080AF' AS TEXT)", "ŔŻŕ€Ż"},
        {"EncodedSurrogate", "CAST(X'EDA080' AS TEXT)", "í\xC2\xA0€"},
        {"AboveU10FFFF", "CAST(X'F4908080F5' AS TEXT)", "ô" + kFffd + "€€ő"},
        {"NonCharactersDropped", "CAST(X'41EFBFBEEFBFBFEFBFBD42' AS TEXT)", "A" + kFffd + "B"},
        {"Latin1Bytes", "CAST(X'5A6FEB' AS TEXT)", "Zoë"},
        {"BlobValue", "X'3C41FF3E'", "&lt;A˙&gt;"},
        {"EmojiAcrossWords", "'1234567👍 Zoë Łącka 👨‍👩‍👧'",
         "1234567👍 Zoë Łącka 👨‍👩‍👧"},
        {"VeryLong", "replace(hex(zeroblob(1048576)), '0', '<') || '👍'",
         Times("&lt;", 2097152) + "👍"},
        {"Null", "NULL", ""},
    };
}

// Every other place a DRUV text reaches: the same bytes in every text column.
constexpr const char* kEverywhere = "CAST(X'3C263E01FF' AS TEXT)";

std::string HostileDatabaseSql() {
    const std::string h = kEverywhere;
    std::string sql = "INSERT INTO version VALUES (" + h + ", 1);";
    const std::vector<HostileText> texts = Texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        sql +=
            "INSERT INTO users VALUES (" + std::to_string(i + 1) + ", " + texts[i].sql + ", 1, 1);";
    }
    sql += "INSERT INTO clients VALUES (1" + Times(", " + h, 14) + ");";
    sql += "INSERT INTO typesconf VALUES (1, " + h + ", 0);";
    sql += "INSERT INTO fieldsconf VALUES (" + h + ", " + h + ", 1);";
    sql += "INSERT INTO hardware VALUES (1, " + h + ", " + h + ", 0);";
    sql += "INSERT INTO repairs VALUES (1, " + h + ", 0, 0" + Times(", " + h, 7) + ", 1, " + h +
           ", " + h + Times(", " + h, 14) + ");";
    return sql;
}

class HostileTextsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        druv_ = new TempDir;
        work_ = new TempDir;
        test::CreateSqliteDatabase(*druv_ / "druv.db", {"druv_schema.sql"});
        test::ExecuteSqlite(*druv_ / "druv.db", HostileDatabaseSql());
        test::WriteFile(*druv_ / "config.ini", faults::SqliteConfig("druv.db"));
        run_ = new faults::RunResult(
            faults::RunHeadless(druv_->path(), faults::kSqliteEntry, {work_->path()}));
        file_ = new std::string(test::ReadFile(*work_ / kImportFileName));
    }
    static void TearDownTestSuite() {
        delete file_;
        delete run_;
        delete work_;
        delete druv_;
    }

    static TempDir* druv_;
    static TempDir* work_;
    static faults::RunResult* run_;
    static std::string* file_;
};

TempDir* HostileTextsTest::druv_ = nullptr;
TempDir* HostileTextsTest::work_ = nullptr;
faults::RunResult* HostileTextsTest::run_ = nullptr;
std::string* HostileTextsTest::file_ = nullptr;

TEST_F(HostileTextsTest, ExportIsWellFormedXml) {
    ASSERT_EQ(run_->status, 0) << run_->err;
    FIXORA_SKIP_IF(faults::NoXmlChecker());
    std::string err;
    EXPECT_EQ(
        test::RunCommand("xmllint --noout " + test::Quote(*work_ / kImportFileName), nullptr, &err),
        0)
        << err.substr(0, 2000);
}

TEST_F(HostileTextsTest, NoColumnIsWrittenRaw) {
    EXPECT_EQ(file_->find('\x01'), std::string::npos);
    EXPECT_EQ(file_->find('\xFF'), std::string::npos);
    EXPECT_EQ(file_->find("<&>"), std::string::npos);
    // Where the value arrives escaped: the app version; the customer's person (twice),
    // name, street, building (twice), city, postal code, two emails and remarks; the
    // dictionary's name; the field's id and name; the order's rma, issue, repair
    // action, remarks, customer, two employees, model, serial, kind and 13 fields.
    const std::string escaped = "&lt;&amp;&gt;˙";
    std::size_t count = 0;
    for (std::size_t at = file_->find(escaped); at != std::string::npos;
         at = file_->find(escaped, at + 1))
        ++count;
    EXPECT_EQ(count, 1u + 11u + 1u + 2u + 23u);
}

TEST_F(HostileTextsTest, EachValueHasTheEscapedBytes) {
    const std::vector<HostileText> texts = Texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string element = "      <id>" + std::to_string(i + 1) + "</id>\r\n      <name>" +
                                    texts[i].expected + "</name>\r\n";
        EXPECT_NE(file_->find(element), std::string::npos) << texts[i].name;
    }
}

// DRUV's texts in log lines (the version, the entry's description, the engine): one line
// stays one line on the runner's output, its control characters shown as \xNN; a database
// text that is not UTF-8 is read as Windows-1250, and valid UTF-8 stays as it is.
struct HostileLogLine {
    const char* name;
    std::string version;      // the bytes of DRUV's newest version
    std::string description;  // the entry's description in config.ini
    std::string shown_version;
    std::string shown_description;
    // The entry's description as the operator gives it: on Windows, whose arguments
    // are UTF-16, a description in Windows-1250 is given as the window shows it.
    bool typed_as_shown_on_windows = false;
};

void PrintTo(const HostileLogLine& c, std::ostream* os) { *os << c.name; }

std::string SqliteText(const std::string& bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (const char c : bytes) {
        hex += kHex[static_cast<unsigned char>(c) >> 4];
        hex += kHex[static_cast<unsigned char>(c) & 15];
    }
    return "CAST(X'" + hex + "' AS TEXT)";
}

class HostileLogLineTest : public ::testing::TestWithParam<HostileLogLine> {};

TEST_P(HostileLogLineTest, StaysOneLine) {
    TempDir druv;
    TempDir work;
    test::CreateSqliteDatabase(druv / "druv.db", {"druv_schema.sql", "druv_fixture.sql"});
    test::ExecuteSqlite(druv / "druv.db",
                        "insert into version values (" + SqliteText(GetParam().version) + ", 999)");
    test::WriteFile(druv / "config.ini", "[db_0]\r\ndescription=" + GetParam().description +
                                             "\r\ndatabase=druv.db\r\nengine=SQLite\r\n"
                                             "dbfile=druv.db\r\n");
    std::string description = GetParam().description;
    if (GetParam().typed_as_shown_on_windows && faults::ArgumentsAreUtf16())
        description = GetParam().shown_description;
    const faults::RunResult run =
        faults::RunHeadless(druv.path(), description + ": druv.db", {work.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> progress = test::kExportLog;
    progress.at(1) = "Wersja bazy:" + GetParam().shown_version;
    EXPECT_EQ(
        run.lines(),
        test::Concat(test::Concat(test::ConnectLog("db_0", GetParam().shown_description, "SQLite"),
                                  progress),
                     test::ClosingLines(work.path())));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HostileLogLineTest,
    ::testing::Values(
        // A whole closing block, as if the export had ended there.
        HostileLogLine{"ForgedClosingLines",
                       "9.9\r\nZakonczono\n" + std::string(54, '-') +
                           "\nDane eksportu znajduja sie w pliku: /tmp/x.xml",
                       "Sklep",
                       "9.9\\x0d\\x0aZakonczono\\x0a" + std::string(54, '-') +
                           "\\x0aDane eksportu znajduja sie w pliku: /tmp/x.xml",
                       "Sklep"},
        HostileLogLine{"TerminalEscapes", "\x1b[2J\x1b]0;x\x07\x7f", "Sklep\x1b[31m",
                       "\\x1b[2J\\x1b]0;x\\x07\\x7f", "Sklep\\x1b[31m"},
        // CSI and NEL as C1 characters, the line and paragraph separators.
        HostileLogLine{"C1AndSeparators",
                       "a\xc2\x9b"
                       "2Jb\xc2\x85"
                       "c\xe2\x80\xa8"
                       "d\xe2\x80\xa9",
                       "Sklep", "a\\xc2\\x9b2Jb\\xc2\\x85c\\xe2\\x80\\xa8d\\xe2\\x80\\xa9",
                       "Sklep"},
        // A terminal's escape, CSI as a C1 character and a right-to-left override.
        HostileLogLine{"TerminalControls",
                       "1\x1b[2J\xc2\x9b"
                       "2J\xe2\x80\xae"
                       "3",
                       "Sklep\xe2\x81\xa6", "1\\x1b[2J\\xc2\\x9b2J\\xe2\\x80\\xae3",
                       "Sklep\\xe2\\x81\\xa6"},
        // Not UTF-8: read as Windows-1250, as DRUV may have stored it.
        HostileLogLine{"Windows1250", "2.5 pe\xb3na \x9f\xff", "Sklep", "2.5 pełna ź˙", "Sklep"},
        // Kept as they are: the description as Windows-1250 decodes it.
        HostileLogLine{"PolishLetters", "Zażółć gęślą jaźń 👍", "Serwis g\xb3\xf3wny",
                       "Zażółć gęślą jaźń 👍", "Serwis główny", true}),
    [](const auto& info) { return std::string(info.param.name); });

// An engine DRUV never writes is unsupported; both lines that name it stay one line each.
TEST(HostileEngineTest, StaysOneLine) {
    TempDir druv;
    TempDir work;
    test::WriteFile(
        druv / "config.ini",
        "[db_0]\r\ndescription=Sklep\r\ndatabase=druv.db\r\nengine=SQ\tLite\x1b[0m\xc2\x9b\r\n");
    const faults::RunResult run = faults::RunHeadless(druv.path(), "Sklep: druv.db", {work.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.lines(),
              test::Concat(
                  test::ConnectLog("db_0", "Sklep", "SQ\\x09Lite\\x1b[0m\\xc2\\x9b", false),
                  {"Blad: nie wspieramy bazy tego typu \"SQ\\x09Lite\\x1b[0m\\xc2\\x9b\" , proszę "
                   "kontaktowac sie z pomoc@fixora.online"}));
}

// A date column that is not a number stops the export with a message that names the
// order and the column, and quotes the value briefly: at most 80 characters, then "…", control
// bytes and bytes that are not UTF-8 shown as \xNN, so a huge or binary value neither floods the
// error report nor cuts it off.
struct BadDate {
    const char* name;
    std::string sql;      // an SQLite expression for the end date of order 59
    std::string message;  // the error report, before what became of the import file
};

void PrintTo(const BadDate& c, std::ostream* os) { *os << c.name; }

// Where the refused value lies, after its message.
const std::string kOrder59 = " (naprawa 59, kolumna iEndDate)";

class BadDateMessageTest : public ::testing::TestWithParam<BadDate> {};

TEST_P(BadDateMessageTest, QuotesTheValueBriefly) {
    TempDir druv;
    TempDir work;
    test::CreateSqliteDatabase(druv / "druv.db", {"druv_schema.sql", "druv_fixture.sql"});
    test::ExecuteSqlite(druv / "druv.db",
                        "update repairs set iEndDate = " + GetParam().sql + " where iId = 59");
    test::WriteFile(druv / "config.ini", faults::SqliteConfig("druv.db"));
    const faults::RunResult run =
        faults::RunHeadless(druv.path(), faults::kSqliteEntry, {work.path()});
    EXPECT_EQ(run.status, 1);
    // The report of a failed export ends with what became of the import file, and so
    // does the log.
    const std::string none = "Nowy plik importu nie powstał. W folderze \"" +
                             std::filesystem::canonical(work.path()).string() +
                             "\" nie ma wcześniejszego pliku fixora-online-import.xml.";
    EXPECT_EQ(run.lines(), test::Concat(test::Concat(test::ConnectLog("db_0", "Sklep", "SQLite"),
                                                     test::kExportLog),
                                        {test::ExportFailedLine(none)}));
    EXPECT_TRUE(run.err == GetParam().message + "\n\n" + none + "\n") << run.err.substr(0, 400);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadDateMessageTest,
    ::testing::Values(
        BadDate{"TenMegabytes", "replace(hex(zeroblob(5242880)), '0', '7') || 'x'",
                "\"" + std::string(80, '7') + "…\" nie jest poprawną liczbą całkowitą" + kOrder59},
        BadDate{"NulInside", "CAST(X'3132003334' AS TEXT)",
                "\"12\\x0034\" nie jest poprawną liczbą całkowitą" + kOrder59},
        BadDate{"ControlBytes", "CAST(X'310A1B7F09' AS TEXT)",
                "\"1\\x0a\\x1b\\x7f\\x09\" nie jest poprawną liczbą całkowitą" + kOrder59},
        // A terminal's escape, CSI as a C1 character and a right-to-left override.
        BadDate{"TerminalControls", "CAST(X'311B5B324AC29B32E280AE33' AS TEXT)",
                "\"1\\x1b[2J\\xc2\\x9b2\\xe2\\x80\\xae3\" nie jest poprawną liczbą całkowitą" +
                    kOrder59},
        // Not UTF-8: read as Windows-1250, as DRUV may have stored it.
        BadDate{"Windows1250", "CAST(X'31B3FF32' AS TEXT)",
                "\"1ł˙2\" nie jest poprawną liczbą całkowitą" + kOrder59},
        // Cut after 80 characters, never inside one.
        BadDate{"LongPolishText", "replace(hex(zeroblob(50)), '0', 'ą')",
                "\"" + Times("ą", 80) + "…\" nie jest poprawną liczbą całkowitą" + kOrder59},
        BadDate{"EightyCharacters", "replace(hex(zeroblob(40)), '0', 'ż')",
                "\"" + Times("ż", 80) + "\" nie jest poprawną liczbą całkowitą" + kOrder59},
        BadDate{"Null", "NULL", "\"\" nie jest poprawną liczbą całkowitą" + kOrder59}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fixora
