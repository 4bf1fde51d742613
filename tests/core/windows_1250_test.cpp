// config.ini as Polish Windows programs write it, in Windows-1250: its values read as
// UTF-8 text, and a dbfile with Polish letters names the database that is there.
#include "windows_1250.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "file_paths.h"
#include "files.h"
#include "sqlite.h"
#include "status_table.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

struct ConversionCase {
    const char* name;
    std::string bytes;
    std::string utf8;
};

void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class Windows1250Test : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Windows1250Test, ReadsAsUtf8) {
    // Only the bytes that stay as they are were UTF-8 already.
    EXPECT_EQ(IsUtf8(GetParam().bytes), GetParam().bytes == GetParam().utf8);
    EXPECT_EQ(Windows1250ToUtf8(GetParam().bytes), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Windows1250Test,
    ::testing::Values(
        ConversionCase{"Ascii", "dane\\druv.db", "dane\\druv.db"},
        ConversionCase{"PolishSmall", "\xb9\xe6\xea\xb3\xf1\xf3\x9c\x9f\xbf", "ąćęłńóśźż"},
        ConversionCase{"PolishCapital", "\xa5\xc6\xca\xa3\xd1\xd3\x8c\x8f\xaf", "ĄĆĘŁŃÓŚŹŻ"},
        ConversionCase{"Folder",
                       "dane \xb3\xf3"
                       "d\x9f\\druv.db",
                       "dane łódź\\druv.db"},
        // Three bytes of UTF-8 each, and the first and last of the table.
        ConversionCase{"EuroAndQuotes", "\x80\x84\x94\xff", "€„”˙"},
        ConversionCase{"UndefinedBytes", "a\x81\x83\x88\x90\x98z",
                       "a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdz"},
        ConversionCase{"NoBreakSpace", "\xa0", "\xc2\xa0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Test, TellsUtf8FromOtherBytes) {
    EXPECT_TRUE(IsUtf8(""));
    EXPECT_TRUE(IsUtf8("dane łódź\\druv.db"));
    EXPECT_TRUE(IsUtf8("\xf0\x9f\x98\x80"));
    // Past the first eight bytes, which are tested at once.
    EXPECT_TRUE(IsUtf8("Serwis komputerowy, ul. Długa 5, Łódź"));
    EXPECT_FALSE(IsUtf8("Serwis komputerowy \xa3\xf3\x64\x9f"));
    EXPECT_FALSE(IsUtf8("Serwis komputerowy \xc5"));
    // A byte from 0x80 up anywhere in a short value, which is tested in overlapping parts.
    for (const std::string ascii : {"ab", "abc", "abcdefg", "abcdefghijkl"}) {
        for (std::size_t at = 0; at < ascii.size(); ++at) {
            std::string bytes = ascii;
            bytes[at] = '\xb3';
            EXPECT_FALSE(IsUtf8(bytes)) << bytes;
            bytes.replace(at, 1, "ł");
            EXPECT_TRUE(IsUtf8(bytes)) << bytes;
        }
    }
    EXPECT_FALSE(
        IsUtf8("dane \xb3\xf3"
               "d\x9f"));
    EXPECT_FALSE(IsUtf8("\xc5"));              // cut short
    EXPECT_FALSE(IsUtf8("\xc0\xaf"));          // overlong
    EXPECT_FALSE(IsUtf8("\xed\xa0\x80"));      // a surrogate
    EXPECT_FALSE(IsUtf8("\xf4\x90\x80\x80"));  // above U+10FFFF
}

// DRUV's folder on disk has its Polish name (in UTF-8, as every name on Windows);
// config.ini names it in Windows-1250.
TEST(Windows1250DbfileTest, OpensTheDatabaseOfThePolishFolder) {
    test::TempDir druv;
    const std::string folder = druv / "dane łódź";
    std::filesystem::create_directory(test::NativePath(folder));
    test::CreateSqliteDatabase(folder + kPathSeparator + "druv.db",
                               {"druv_schema.sql", "druv_fixture.sql"});
    Source source;
    StatusTable statuses;
    test::ConnectSqlite(source, statuses, druv.path(),
                        "dane \xb3\xf3"
                        "d\x9f\\druv.db");
    EXPECT_TRUE(source.SQLite3Connection1.IsOpen());
    EXPECT_GT(statuses.RowCount(), 1);
}

}  // namespace
}  // namespace fixora
