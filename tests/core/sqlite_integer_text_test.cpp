#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source.h"
#include "sqlite.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

// An integer column's value reads as the text SQLite itself gives it, also at the ends
// of its range (the smallest value has no positive counterpart).
TEST(SqliteIntegerTextTest, ReadsAsSqlitesOwnText) {
    const std::vector<std::string> values = {
        "0", "7", "-7", "10", "-10", "1234567890", "9223372036854775807", "-9223372036854775808"};
    test::TempDir druv;
    std::string sql = "create table a (k INTEGER, n INTEGER, t TEXT);";
    for (std::size_t k = 0; k < values.size(); ++k) {
        sql += "insert into a values (" + std::to_string(k) + ", " + values[k] + ", '" + values[k] +
               "');";
    }
    test::ExecuteSqlite(druv / "druv.db", sql);
    Source source;
    test::OpenSqlite(source, druv.path());
    std::vector<std::string> read;
    source.RunQuery("select n, t from a order by k", 2, [&](const SourceRow& row) {
        // The text column is SQLite's own rendering of the same literal.
        EXPECT_EQ(row.text(0), row.text(1));
        read.emplace_back(row.text(0));
    });
    EXPECT_EQ(read, values);
}

}  // namespace
}  // namespace fixora
