// The status mapping table: proposals filled from DRUV's statuses, and the lookup the orders use.
#include "status_mapping.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "errors.h"
#include "source.h"
#include "sqlite.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

using Row = std::array<std::string, 4>;  // columns 1 to 4

// Collects columns 1 to 4 of every row from 1 on, which skips the title row at index 0; a grid
// holding only its title row gives an empty vector.
std::vector<Row> DataRows(const StatusTable& table) {
    std::vector<Row> rows;
    for (int r = 1; r < table.RowCount(); ++r) {
        rows.push_back({table.Cell(1, r), table.Cell(2, r), table.Cell(3, r), table.Cell(4, r)});
    }
    return rows;
}

// Each test gets its own temporary DRUV folder, a Source and a StatusTable, so no state carries
// over between tests.
class PopulateStatusGridTest : public ::testing::Test {
  protected:
    // The SQL runs against druv.db before the connect, because connecting is what fills table_
    // from the statuses table; a statement that throws stops before the connect.
    void Fill(const std::string& statuses_sql) {
        test::ExecuteSqlite(druv_ / "druv.db", statuses_sql);
        test::ConnectSqlite(source_, table_, druv_.path());
    }

    test::TempDir druv_;
    Source source_;
    StatusTable table_;
};

// One DRUV statuses table and the data rows the grid should propose for it; name becomes the
// test's name.
struct ProposalCase {
    const char* name;
    const char* inserts;
    std::vector<Row> rows;
};

class ProposalTest : public PopulateStatusGridTest,
                     public ::testing::WithParamInterface<ProposalCase> {};

TEST_P(ProposalTest, ProposesFixoraStatuses) {
    // The id column is declared INTEGER here, so a NULL id is stored as NULL and not as text.
    Fill("create table statusesconf (iStatusId INTEGER, sDescription TEXT);" +
         std::string(GetParam().inserts));
    // Row 0 is the title row, and its column 2 heads the DRUV descriptions.
    EXPECT_EQ(table_.Cell(2, 0), "Status DRUV");
    EXPECT_EQ(DataRows(table_), GetParam().rows);
}

// Worked cases: id 9 with no known proposal gets empty columns 3 and 4 when it comes first, but
// copies 100 from the row above after id 5; a NULL id shows as an empty cell yet is proposed as id
// 0, giving 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProposalTest,
    ::testing::Values(ProposalCase{"AllKnown",
                                   "insert into statusesconf values "
                                   "(0,'a'),(1,'b'),(2,'c'),(3,'d'),(4,'e'),(5,'f'),(6,'g');",
                                   {{"0", "a", "30", "Nowe, oczekuje na diagnozę"},
                                    {"1", "b", "60", "W trakcie naprawy"},
                                    {"2", "c", "60", "W trakcie naprawy"},
                                    {"3", "d", "70", "Czeka na podzespoly serwisowe"},
                                    {"4", "e", "91", "Anulowane"},
                                    {"5", "f", "100", "Zakończone, czeka na odbiór"},
                                    {"6", "g", "40", "Oczekuje na decyzję klienta"}}},
                      ProposalCase{
                          "UnknownFirstHasNone",
                          "insert into statusesconf values (9,'Własny'),(1,'b');",
                          {{"9", "Własny", "", ""}, {"1", "b", "60", "W trakcie naprawy"}}},
                      ProposalCase{"UnknownRepeatsThePreviousRow",
                                   "insert into statusesconf values (5,'f'),(9,'x');",
                                   {{"5", "f", "100", "Zakończone, czeka na odbiór"},
                                    {"9", "x", "100", "Zakończone, czeka na odbiór"}}},
                      ProposalCase{"NullIdCountsAsZero",
                                   "insert into statusesconf values (4,'e'),(NULL,'n');",
                                   {{"4", "e", "91", "Anulowane"},
                                    {"", "n", "30", "Nowe, oczekuje na diagnozę"}}},
                      ProposalCase{"NoStatuses", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A DRUV status id that is not an integer stops the fill; the message names the grid
// row where the refused id now shows.
struct BadIdCase {
    const char* name;
    const char* table;
    const char* inserts;
    std::vector<Row> rows;  // kept, the failing one with columns 1 and 2 only
    std::string message;
};

// Test names and failure messages show only the case name, not its rows or message.
void PrintTo(const BadIdCase& c, std::ostream* os) { *os << c.name; }

class BadStatusIdTest : public PopulateStatusGridTest,
                        public ::testing::WithParamInterface<BadIdCase> {};

// When the fill fails, the rows it wrote before the bad id stay in the grid, and the bad row keeps
// its id and description.
TEST_P(BadStatusIdTest, StopsTheFillKeepingEarlierRows) {
    try {
        Fill(std::string(GetParam().table) + GetParam().inserts);
        // Reached only if no ConversionError was thrown.
        ADD_FAILURE() << "the fill should fail";
    } catch (const ConversionError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
    // Checked whether or not the catch ran, so a fill that throws something else still fails on
    // the rows.
    EXPECT_EQ(DataRows(table_), GetParam().rows);
    // After the failed fill, no transaction is left open on the connection.
    EXPECT_FALSE(source_.SQLTransaction1.Active());
}

constexpr const char* kIntegerIds =
    "create table statusesconf (iStatusId INTEGER, sDescription TEXT);";

// The row in each message counts data rows from 1, as DataRows does: the third inserted row is row
// 3. The grid cell keeps the raw newline, while the message shows it as \x0a.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadStatusIdTest,
    ::testing::Values(
        BadIdCase{"NotANumber",
                  kIntegerIds,
                  "insert into statusesconf values (1,'b'),('b7','zły'),(2,'c');",
                  {{"1", "b", "60", "W trakcie naprawy"}, {"b7", "zły", "", ""}},
                  "\"b7\" nie jest poprawną liczbą całkowitą (status w wierszu 2, kolumna "
                  "iStatusId)"},
        BadIdCase{"ControlBytesFirst",
                  kIntegerIds,
                  "insert into statusesconf values (CAST(X'310A32' AS TEXT),'n'),(1,'b');",
                  {{"1\n2", "n", "", ""}},
                  "\"1\\x0a2\" nie jest poprawną liczbą całkowitą (status w wierszu 1, kolumna "
                  "iStatusId)"},
        // In a column not declared integer a NULL is the empty text, no number.
        BadIdCase{"NullInTextColumn",
                  "create table statusesconf (iStatusId TEXT, sDescription TEXT);",
                  "insert into statusesconf values ('0','a'),('5','f'),(NULL,'n');",
                  {{"0", "a", "30", "Nowe, oczekuje na diagnozę"},
                   {"5", "f", "100", "Zakończone, czeka na odbiór"},
                   {"", "n", "", ""}},
                  "\"\" nie jest poprawną liczbą całkowitą (status w wierszu 3, kolumna "
                  "iStatusId)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A new table has two rows (see the next test), so the failed fill has already removed the empty
// data row and only the title row is left.
TEST_F(PopulateStatusGridTest, MissingTableLeavesTheTitleRowOnly) {
    EXPECT_THROW(Fill("create table other (x INTEGER);"), DatabaseError);
    EXPECT_EQ(table_.RowCount(), 1);
}

// Setting 110 in column 3 of row 1 and then filling again brings back the proposal 60; the edit is
// not kept.
TEST_F(PopulateStatusGridTest, RefillingDiscardsChanges) {
    Fill(
        "create table statusesconf (iStatusId INTEGER, sDescription TEXT); insert into "
        "statusesconf values (1,'b');");
    table_.SetCell(3, 1, "110");
    PopulateStatusGrid(source_, table_);
    EXPECT_EQ(DataRows(table_), (std::vector<Row>{{"1", "b", "60", "W trakcie naprawy"}}));
}

// Column 1 heads the DRUV id and column 4 the Fixora status name; row 1 starts empty.
TEST(StatusTableTest, StartsWithTitleRowAndOneEmptyDataRow) {
    StatusTable table;
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Cell(1, 0), "Id");
    EXPECT_EQ(table.Cell(4, 0), "Status Fixora online");
    EXPECT_EQ(table.Cell(1, 1), "");
}

struct MapCase {
    const char* name;
    const char* repair_status;
    const char* hw_status;
    const char* expected;
};

class MapStatusTest : public ::testing::TestWithParam<MapCase> {
  protected:
    // Only columns 1 (DRUV id) and 3 (Fixora status number) are set on each row. Id 1 appears
    // twice, so the cases can show which of two matching rows counts.
    static StatusTable Grid() {
        StatusTable table;
        table.ClearData();
        const std::vector<std::array<const char*, 2>> rows = {
            {"1", "60"}, {"5", "100"}, {"1", "70"}, {"3", "0"}, {"", "30"}};
        for (const auto& [druv, fixora] : rows) {
            const int r = table.AddRow();
            table.SetCell(1, r, druv);
            table.SetCell(3, r, fixora);
        }
        return table;
    }
};

TEST_P(MapStatusTest, MapsLikeTheGrid) {
    const StatusTable table = Grid();
    // MapStatus takes the repair status and the hardware status and returns the Fixora status as
    // text.
    EXPECT_EQ(StatusLookup(table).MapStatus(GetParam().repair_status, GetParam().hw_status),
              GetParam().expected);
}

// For id 1 both 60 and 70 match, and the later 70 wins. A hardware status of exactly "6" gives 110
// even where the grid has a row, while "06" falls back to the grid. An id with no row, or the
// title text "Id", gives "-1", and an empty status matches the row whose id is empty.
INSTANTIATE_TEST_SUITE_P(Cases, MapStatusTest,
                         ::testing::Values(MapCase{"LastMatchingRowWins", "1", "0", "70"},
                                           MapCase{"SingleRow", "5", "", "100"},
                                           MapCase{"ChosenZero", "3", "1", "0"},
                                           MapCase{"NoRow", "7", "0", "-1"},
                                           MapCase{"HandedBackWinsOverGrid", "1", "6", "110"},
                                           MapCase{"HandedBackWithoutRow", "8", "6", "110"},
                                           MapCase{"OnlyExactSix", "5", "06", "100"},
                                           MapCase{"TitleRowNeverRead", "Id", "0", "-1"},
                                           MapCase{"EmptyStatusMatchesEmptyId", "", "", "30"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fixora
