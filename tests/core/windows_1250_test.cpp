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
#include "utf8.h"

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

// What a text DRUV stored becomes: its letters read as Windows-1250, or its bytes.
std::string TextOf(const std::string& stored) {
    return ReadsAsWindows1250(stored) ? Windows1250ToUtf8(stored) : stored;
}

struct CapitalsCase {
    std::string windows_1250;  // the stored bytes, valid UTF-8 by chance
    std::string utf8;          // what they say
};

// Capitals whose Windows-1250 bytes are also UTF-8, and what that reading would show.
TEST(Windows1250CapitalsTest, ReadAsTheirLetters) {
    for (const auto& [stored, letters] : std::initializer_list<CapitalsCase>{
             {"SOK\xd3\xa3", "SOKÓŁ"},        // SOKӣ
             {"ST\xd3\xa3", "STÓŁ"},          // STӣ
             {"P\xd3\xa3NOCNA", "PÓŁNOCNA"},  // PӣNOCNA
             {"CZ\xca\x8c"
              "CI",
              "CZĘŚCI"},  // CZʌCI
             {"M\xca\xaf"
              "CZYZNA",
              "MĘŻCZYZNA"},                 // MʯCZYZNA
             {"ZWI\xca\x8fLE", "ZWIĘŹLE"},  // ZWIʏLE
             {"KR\xd3\xbf", "KRÓż"},        // KRӿ
             {"PI\xc6\x94", "PIĆ”"},        // PIƔ
             {"ul. P\xd3\xa3NOCNA 5, SOK\xd3\xa3", "ul. PÓŁNOCNA 5, SOKÓŁ"},
             // Everyday Cyrillic beside a trace: ŃŚ reads "ь", ÓŁ "ӣ".
             {"KO\xd1\x8c SOK\xd3\xa3", "KOŃŚ SOKÓŁ"},
             // A mark after a capital: Ó– reads "Ӗ", Ć… "ƅ".
             {"SOK\xd3\x96 PI\xc6\x85", "SOKÓ– PIĆ…"},
         }) {
        ASSERT_TRUE(IsUtf8(stored)) << letters;
        EXPECT_EQ(TextOf(stored), letters);
    }
}

// The eighteen Polish letters in Windows-1250 and in UTF-8.
struct PolishLetter {
    char byte;
    const char* utf8;
};
constexpr PolishLetter kPolishLetters[] = {
    {'\xa5', "Ą"}, {'\xb9', "ą"}, {'\xc6', "Ć"}, {'\xe6', "ć"}, {'\xca', "Ę"}, {'\xea', "ę"},
    {'\xa3', "Ł"}, {'\xb3', "ł"}, {'\xd1', "Ń"}, {'\xf1', "ń"}, {'\xd3', "Ó"}, {'\xf3', "ó"},
    {'\x8c', "Ś"}, {'\x9c', "ś"}, {'\x8f', "Ź"}, {'\x9f', "ź"}, {'\xaf', "Ż"}, {'\xbf', "ż"}};

// The code point of one UTF-8 sequence of two or three bytes.
char32_t CodePoint(const std::string& sequence) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(sequence[k]); };
    if (sequence.size() == 2) return (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
    return (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
}

// Letters that a pair or triple of Polish letters spells in UTF-8 and that a shop writes,
// so such a text stays UTF-8: everyday Cyrillic, Azerbaijani Ə, Vietnamese Ư, Chinese and
// Korean. Polish has none of these pairs and triples.
bool ShopWrites(char32_t code_point) {
    return (code_point >= 0x400 && code_point <= 0x45F) || code_point == 0x18F ||
           code_point == 0x1AF || (code_point >= 0x4E00 && code_point <= 0x9FFF) ||
           (code_point >= 0xAC00 && code_point <= 0xD7A3);
}

// Every pair and triple of Polish letters that is valid UTF-8, alone and between capitals.
TEST(Windows1250CapitalsTest, EveryPairAndTripleOfPolishLettersThatIsUtf8) {
    int sequences = 0;
    const auto check = [&](const std::string& stored, const std::string& letters) {
        if (!IsUtf8(stored)) {
            EXPECT_EQ(TextOf(stored), letters);
            return;
        }
        ++sequences;
        const bool kept = ShopWrites(CodePoint(stored));
        for (const std::string& around : {std::string(), std::string("SKLEP ")}) {
            const std::string text = around + stored + "KA 12";
            EXPECT_EQ(TextOf(text), kept ? text : around + letters + "KA 12") << letters;
        }
    };
    for (const PolishLetter& first : kPolishLetters) {
        for (const PolishLetter& second : kPolishLetters) {
            const std::string pair{first.byte, second.byte};
            const std::string pair_letters = std::string(first.utf8) + second.utf8;
            check(pair, pair_letters);
            for (const PolishLetter& third : kPolishLetters)
                check(pair + third.byte, pair_letters + third.utf8);
        }
    }
    // C6, CA, D1 and D3 before ten continuation bytes; E6 and EA before a hundred pairs.
    EXPECT_EQ(sequences, 4 * 10 + 2 * 10 * 10);
}

// Real UTF-8 stays byte for byte, also where its lead bytes are those of Polish capitals
// in Windows-1250.
TEST(Windows1250CapitalsTest, Utf8TextsStay) {
    for (const std::string text : {"SOKÓŁ",
                                   "Łódź",
                                   "ŁÓDŹ",
                                   "zażółć gęślą jaźń",
                                   "ZAŻÓŁĆ GĘŚLĄ JAŹŃ",
                                   "Příliš žluťoučký kůň úpěl ďábelské ódy",
                                   "Ľubomír Ďurčo, Žilina",
                                   "Größe, Straße",
                                   "Ștefan Țară",
                                   "Trương",
                                   "Phương",
                                   "Dương",
                                   "TRƯƠNG",
                                   "LƯU",
                                   "SƠN",
                                   "Nguyễn Văn Thư",
                                   "Москва",
                                   "Київ",
                                   "Тоҷикистонӣ",
                                   "Қазақстан",
                                   "Αθήνα",
                                   "Dzięki 👍",
                                   "🇵🇱",
                                   "Hawaiʻi",
                                   "Ngʼambo",
                                   "ʻʼ",
                                   "Əliyev",
                                   "王小明",
                                   "김민준",
                                   "f/1.8 ƒ",
                                   "\xc2\xa0",
                                   "\xe2\x80\x9eSOK\xc3\x93\xc5\x81\xe2\x80\x9d"}) {
        EXPECT_FALSE(ReadsAsWindows1250(text)) << text;
    }
}

// DRUV's folder on disk has its Polish name (in UTF-8, as every name on Windows);
// config.ini names it in Windows-1250.
// A folder in capitals, whose Windows-1250 name is UTF-8 by chance ("SOKӣ"), too.
TEST(Windows1250DbfileTest, OpensTheDatabaseOfThePolishFolder) {
    for (const auto& [folder_name, dbfile] : {std::pair<std::string, std::string>{"dane łódź",
                                                                                  "dane \xb3\xf3"
                                                                                  "d\x9f\\druv.db"},
                                              {"SOKÓŁ", "SOK\xd3\xa3\\druv.db"}}) {
        test::TempDir druv;
        const std::string folder = druv / folder_name;
        std::filesystem::create_directory(test::NativePath(folder));
        test::CreateSqliteDatabase(folder + kPathSeparator + "druv.db",
                                   {"druv_schema.sql", "druv_fixture.sql"});
        Source source;
        StatusTable statuses;
        test::ConnectSqlite(source, statuses, druv.path(), dbfile);
        EXPECT_TRUE(source.SQLite3Connection1.IsOpen()) << folder_name;
        EXPECT_GT(statuses.RowCount(), 1) << folder_name;
    }
}

}  // namespace
}  // namespace fixora
