// The whole export from an SQLite DRUV database, and what a failure leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "errors.h"
#include "expected_run.h"
#include "export_run.h"
#include "exports.h"
#include "files.h"
#include "fixtures.h"
#include "source.h"
#include "sqlite.h"
#include "status_mapping.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

using test::TempDir;

class SqliteExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::CreateSqliteDatabase(druv_ / "druv.db", {"druv_schema.sql", "druv_fixture.sql"});
        Connect();
    }

    void Connect() { test::ConnectSqlite(source_, statuses_, druv_.path()); }

    // Another process writing to DRUV's database must not find it locked.
    void ExpectDatabaseWritable() {
        EXPECT_NO_THROW(
            test::ExecuteSqlite(druv_ / "druv.db", "insert into users values (99, 'x', 0, 0)"));
    }

    TempDir druv_;
    TempDir work_;
    Source source_;
    StatusTable statuses_;
    test::LogLines log_;
};

TEST_F(SqliteExportTest, WritesTheExpectedFileAndLog) {
    // The path the window's closing line names: the folder's import file.
    ASSERT_EQ(test::Export(source_, statuses_, work_.path(), log_.function()),
              work_ / kImportFileName);
    EXPECT_EQ(test::ReadFile(work_ / kImportFileName),
              test::ExpectedImport("druv_fixture.expected.xml"));
    EXPECT_EQ(log_.lines, test::kExportLog);
    EXPECT_EQ(work_.List(), std::vector<std::string>{kImportFileName});
    ExpectDatabaseWritable();
}

// A file error reaches the caller as a FileError, and the export logs nothing of it: the
// window alone shows it. A folder at the import file's place stops the replacement.
TEST_F(SqliteExportTest, FileErrorIsThrownNotLogged) {
    std::filesystem::create_directory(test::NativePath(work_ / kImportFileName));
    try {
        test::Export(source_, statuses_, work_.path(), log_.function());
        FAIL() << "the export should fail";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(kImportFileName), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(log_.lines, test::kExportLog);
    EXPECT_FALSE(source_.SQLTransaction1.Active());
    EXPECT_TRUE(std::filesystem::is_directory(test::NativePath(work_ / kImportFileName)));
    ExpectDatabaseWritable();
}

// The same bytes into memory: committed, handed over as one buffer (not a line at a
// time), and nothing on the disk.
TEST_F(SqliteExportTest, WritesTheExpectedBytesIntoMemory) {
    test::MemorySink sink;
    EXPECT_EQ(test::ExportIntoMemory(sink, source_, statuses_, log_.function()),
              test::ExpectedImport("druv_fixture.expected.xml"));
    EXPECT_EQ(sink.writes(), 1);
    EXPECT_EQ(log_.lines, test::kExportLog);
    EXPECT_TRUE(work_.List().empty());
}

// Every order's remarks 1.5 MiB longer: the file goes out in many buffers, each
// remarks line longer than the writer's buffer, and the sink still gets every byte
// in order.
TEST_F(SqliteExportTest, LargeFileReachesTheSinkWhole) {
    constexpr std::size_t kPadding = std::size_t{3} << 19;
    test::ExecuteSqlite(druv_ / "druv.db",
                        "update repairs set sComment = coalesce(sComment, '') || "
                        "replace(hex(zeroblob(" +
                            std::to_string(kPadding / 2) + ")), '0', 'x')");
    std::string expected = test::ExpectedImport("druv_fixture.expected.xml");
    // An order's remarks follow its repair actions.
    const std::string before = "</repair_actions>\r\n      <remarks>";
    int orders = 0;
    for (std::size_t at = expected.find(before); at != std::string::npos;
         at = expected.find(before, at), ++orders) {
        at = expected.find("</remarks>", at + before.size());
        expected.insert(at, std::string(kPadding, 'x'));
        at += kPadding;
    }
    ASSERT_EQ(orders, 6);

    test::MemorySink sink;
    EXPECT_TRUE(test::ExportIntoMemory(sink, source_, statuses_) == expected);
    EXPECT_GT(sink.writes(), orders);
}

// Texts that DRUV stored in Windows-1250 reach the grid and the file as their letters in
// UTF-8; every other value, UTF-8 already, stays byte for byte.
TEST(SqliteWindows1250Test, TextsReachTheGridAndTheFileAsTheirLetters) {
    TempDir druv;
    test::CreateSqliteDatabase(druv / "druv.db",
                               {"druv_schema.sql", "druv_fixture.sql", "druv_windows_1250.sql"});
    Source source;
    StatusTable statuses;
    test::ConnectSqlite(source, statuses, druv.path());
    EXPECT_EQ(statuses.Cell(2, 4), "Własny status");

    std::string expected = test::ExpectedImport("druv_fixture.expected.xml");
    for (const auto& [was, is] :
         {std::pair<std::string, std::string>{"<street>Polna</street>", "<street>Piękna</street>"},
          {"<city>Kraków</city>", "<city>Łódź</city>"},
          {"<issue>Zacina papier</issue>", "<issue>Zacina papier, źle podaje kartki</issue>"},
          {"<name>Firma X</name>", "<name>SOKÓŁ</name>"},
          {"<remarks>Adres bez kodu</remarks>", "<remarks>CZĘŚCI, STÓŁ</remarks>"}}) {
        const std::size_t at = expected.find(was);
        ASSERT_NE(at, std::string::npos) << was;
        ASSERT_EQ(expected.find(was, at + 1), std::string::npos) << was;
        expected.replace(at, was.size(), is);
    }
    EXPECT_TRUE(test::ExportIntoMemory(source, statuses) == expected);
}

TEST_F(SqliteExportTest, ChangedMappingReachesTheOrders) {
    // Row 2 holds DRUV status 1 (order 57).
    ASSERT_EQ(statuses_.Cell(1, 2), "1");
    statuses_.SetCell(3, 2, "0");
    EXPECT_NE(test::ExportIntoMemory(source_, statuses_)
                  .find("<id>57</id>\r\n      <rma>DRUV/57/12/19</rma>\r\n"
                        "      <status_id>0</status_id>\r\n"),
              std::string::npos);
}

TEST_F(SqliteExportTest, EmptyVersionTableGivesNoVersionLine) {
    test::ExecuteSqlite(druv_ / "druv.db", "delete from version");
    const std::string file = test::ExportIntoMemory(source_, statuses_, log_.function());
    EXPECT_NE(file.find("    <app>druv</app>\r\n  </header>\r\n"), std::string::npos);
    EXPECT_EQ(log_.lines.at(1), "Pracownicy...");
}

TEST_F(SqliteExportTest, EmployeeIdIsTestedForZeroAfterEscaping) {
    // Escaping drops the control byte, so both ids read as "0": nobody.
    test::ExecuteSqlite(druv_ / "druv.db",
                        "update repairs set iSubmitterId = CAST(X'3001' AS TEXT), "
                        "iTechnicanId = CAST(X'1F30' AS TEXT) where iId = 57");
    EXPECT_NE(test::ExportIntoMemory(source_, statuses_)
                  .find("<customer_id>1</customer_id>\r\n"
                        "      <creator_employee_id></creator_employee_id>\r\n"
                        "      <assigned_employee_id></assigned_employee_id>\r\n"),
              std::string::npos);
}

// A failure part-way: the earlier import file stays exactly as it was, nothing else
// is left in the working directory, no lock stays on the database, and the next
// run (after connecting again) writes a complete file.
struct MidExportFault {
    const char* name;
    const char* sql;
    const char* message;
};

class SqliteExportFaultTest : public SqliteExportTest,
                              public ::testing::WithParamInterface<MidExportFault> {};

TEST_P(SqliteExportFaultTest, LeavesNothingBrokenBehind) {
    const std::string earlier = "an earlier import\r\n";
    test::WriteFile(work_ / kImportFileName, earlier);
    test::ExecuteSqlite(druv_ / "druv.db", GetParam().sql);

    try {
        test::Export(source_, statuses_, work_.path(), log_.function());
        FAIL() << "the export should fail";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(source_.SQLTransaction1.Active());
    EXPECT_EQ(test::ReadFile(work_ / kImportFileName), earlier);
    EXPECT_EQ(work_.List(), std::vector<std::string>{kImportFileName});
    ExpectDatabaseWritable();

    EXPECT_NO_THROW(source_.BindSource(Engine::SQLite));
    test::ExecuteSqlite(druv_ / "druv.db", "delete from users where iId = 99");
    // The same database mended: a second run goes through to the end.
    test::CreateSqliteDatabase(druv_ / "fresh.db", {"druv_schema.sql", "druv_fixture.sql"});
    test::ConnectSqlite(source_, statuses_, druv_.path(), "fresh.db");
    log_.lines.clear();
    ASSERT_NO_THROW(test::Export(source_, statuses_, work_.path(), log_.function()));
    EXPECT_EQ(test::ReadFile(work_ / kImportFileName),
              test::ExpectedImport("druv_fixture.expected.xml"));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SqliteExportFaultTest,
    ::testing::Values(
        // A refused value names its order and column.
        MidExportFault{"InvalidStartDate", "update repairs set iAddDate = '12a' where iId = 59",
                       "\"12a\" nie jest poprawną liczbą całkowitą (naprawa 59, kolumna iAddDate)"},
        MidExportFault{"InvalidEndDate",
                       "update repairs set iEndDate = '2147483648' where iId = 61",
                       "\"2147483648\" nie jest poprawną liczbą całkowitą (naprawa 61, kolumna "
                       "iEndDate)"},
        MidExportFault{"NullStartDate", "update repairs set iAddDate = NULL where iId = 60",
                       "\"\" nie jest poprawną liczbą całkowitą (naprawa 60, kolumna iAddDate)"},
        MidExportFault{"NullEndDate", "update repairs set iEndDate = NULL where iId = 58",
                       "\"\" nie jest poprawną liczbą całkowitą (naprawa 58, kolumna iEndDate)"},
        MidExportFault{"MissingTable", "drop table typesconf", "no such table: typesconf"},
        MidExportFault{"MissingColumn", "alter table hardware drop column iStoreStatus",
                       "iStoreStatus"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fixora

namespace fixora {
namespace {

// Two queries of the same width, one with an integer column where the other has text:
// a NULL reads as 0 only in the integer column.
TEST(SourceRowTest, ColumnKindsFollowEachQuery) {
    test::TempDir druv;
    test::ExecuteSqlite(druv / "druv.db",
                        "create table a (n INTEGER); insert into a values (NULL);"
                        "create table b (t TEXT); insert into b values (NULL);");
    Source source;
    test::OpenSqlite(source, druv.path());
    int rows = 0;
    source.RunQuery("select n from a", 1, [&](const SourceRow& row) {
        EXPECT_EQ(row.integer(0), 0);
        ++rows;
    });
    // Each query's one row arrived: a handler never called would check nothing.
    EXPECT_EQ(rows, 1);
    source.RunQuery("select t from b", 1, [&](const SourceRow& row) {
        EXPECT_THROW(row.integer(0), ConversionError);
        ++rows;
    });
    EXPECT_EQ(rows, 2);
}

}  // namespace
}  // namespace fixora
