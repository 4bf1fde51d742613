// config.ini's reading, the database catalogue and paths; what differs by system is in
// catalogue_posix_test.cpp and catalogue_windows_test.cpp.
#include "catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "catalogue_system_cases.h"
#include "errors.h"
#include "file_paths.h"
#include "files.h"
#include "ini_file.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

using namespace std::string_literals;

using test::TempDir;

// Expected error messages are built from this string, so the path the reader names has to match
// `TempDir`'s `/` join.
std::string ConfigPath(const TempDir& folder) { return folder / "config.ini"; }
// `EveryReadSeesTheCurrentFile` calls this twice on one folder, and the second read must return
// the second bytes.
void WriteConfig(const TempDir& folder, const std::string& bytes) {
    test::WriteFile(ConfigPath(folder), bytes);
}

// --- Reading config.ini -------------------------------------------------------

struct IniCase {
    // Used by `PrintTo` and by the instantiation's name lambda, so it must be a unique gtest name
    // of letters and digits.
    const char* name;
    // A `std::string`, so the embedded NULs from the `""s` literals survive.
    std::string bytes;
    std::string section;
    std::string key;
    // An empty string stands for both a missing key and an empty value; the cases cannot tell them
    // apart.
    std::string expected;
};

// gtest prints a failing case by its name instead of dumping its bytes, which for `MegabyteLine`
// run to 9 MB.
void PrintTo(const IniCase& c, std::ostream* os) { *os << c.name; }

std::vector<IniCase> IniCases() {
    // In `MegabyteLine` the value sits between 3,000,000 tabs and 3,000,000 spaces, and only `big`
    // may come back, so trimming must hold on very long lines. `ControlBytesTrimmed` shows the
    // trim rule: bytes up to space go from both ends, but `\x7f`, `!` and an inner NUL stay, so
    // `"\x1f\x02v\0 \x7f!\0\r"` gives `"v\0 \x7f!"`. Names fold ASCII case only: `@` and a
    // backtick differ by 0x20 yet do not match.
    const std::string big(3'000'000, 'x');
    return {
        {"Bom", "\xEF\xBB\xBF[s]\nk=v", "s", "k", "v"},
        {"BomLaterIsPartOfKey", "[s]\n\xEF\xBB\xBFk=v", "s", "k", ""},
        {"LfEnds", "[s]\nk=v\nm=w\n", "s", "m", "w"},
        {"CrLfEnds", "[s]\r\nk=v\r\nm=w\r\n", "s", "k", "v"},
        {"LoneCrEnds", "[s]\rk=v\rm=w", "s", "k", "v"},
        {"MixedEnds", "[s]\r\nk=v\rm=w\nn=x", "s", "n", "x"},
        {"CommentLine", "[s]\n;k=v", "s", ";k", ""},
        {"IndentedComment", "[s]\n \t;k=v", "s", ";k", ""},
        {"HashIsNoComment", "[s]\n#k=v", "s", "#k", "v"},
        {"SemicolonInValue", "[s]\nk=a ; b", "s", "k", "a ; b"},
        {"QuotesKept", "[s]\nk= \"a b\" ", "s", "k", "\"a b\""},
        {"SplitAtFirstEquals", "[s]\nk=a=b", "s", "k", "a=b"},
        {"ControlBytesTrimmed", "[s]\n\0\x01 k\x1f\t=\x1f\x02v\0 \x7f!\0\r\n"s, "s", "k",
         "v\0 \x7f!"s},
        {"HighBytesNotTrimmed", "[s]\nk=\xE9t\xE9\xFF", "s", "k", "\xE9t\xE9\xFF"},
        {"BinaryBytesInValue", "[s]\nk=a\0b\x80\xFE"s, "s", "k", "a\0b\x80\xFE"s},
        {"EmptyValue", "[s]\nk=\nk2=v", "s", "k", ""},
        {"KeyOfRightSection", "[s]\nk=1\n[t]\nk=2", "t", "k", "2"},
        {"NamesIgnoreAsciiCase", "[Db_0]\nDataBase=x", "dB_0", "DATABASE", "x"},
        {"NonAsciiLettersExact", "[\xC0]\nk=v", "\xE0", "k", ""},
        {"PunctuationNotFolded", "[a@]\nk=v", "A`", "k", ""},
        {"DuplicateSectionFirstWins", "[s]\nk=1\n[t]\n[S]\nk=2", "s", "k", "1"},
        {"DuplicateSectionKeysNeverFound", "[s]\nk=1\n[S]\nm=2", "s", "m", ""},
        {"DuplicateKeyFirstWins", "[s]\nk=1\nK=2", "s", "k", "1"},
        {"LineBeforeFirstSection", "k=v\n[s]", "s", "k", ""},
        {"EmptySectionNameAbsent", "[]\nk=v", "", "k", ""},
        {"LineWithoutEquals", "[s]\nk\nk=v", "s", "k", "v"},
        {"HeaderNeedsClosingBracketLast", "[s]\n[t] x\nk=v", "s", "k", "v"},
        {"SectionLineTrimmed", " \t[s]\t \nk=v", "s", "k", "v"},
        {"SectionNameNotTrimmedMisses", "[ db_0]\ndatabase=x", "db_0", "database", ""},
        {"SectionNameNotTrimmedHits", "[ db_0]\ndatabase=x", " db_0", "database", "x"},
        {"MegabyteLine",
         "[s]\nk=" + std::string(3'000'000, '\t') + big + std::string(3'000'000, ' ') + "\nm=w",
         "s", "k", big},
    };
}

class IniReadTest : public ::testing::TestWithParam<IniCase> {};

TEST_P(IniReadTest, ReadsValue) {
    const IniCase& c = GetParam();
    TempDir folder;
    WriteConfig(folder, c.bytes);
    // The reader gets the folder, not the file: it reaches config.ini on its own.
    EXPECT_EQ(ReadSectionValue(folder.path(), c.section, c.key), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniReadTest, ::testing::ValuesIn(IniCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IniFileTest, MissingFileReadsEmpty) {
    TempDir folder;
    EXPECT_EQ(ReadSectionValue(folder.path(), "db_0", "database"), "");
    // A folder that does not exist reads as empty too, not as an error.
    EXPECT_EQ(ReadSectionValue(folder.path() + kPathSeparator + "absent", "db_0", "database"), "");
    EXPECT_TRUE(ListDatabases(folder.path()).empty());
}

TEST(IniFileTest, FolderInPlaceOfFileThrows) {
    TempDir folder;
    // A directory takes config.ini's place, so opening succeeds as a path but reading fails.
    std::filesystem::create_directory(test::NativePath(ConfigPath(folder)));
    try {
        ReadSectionValue(folder.path(), "db_0", "database");
        // Reached only if nothing is thrown; an exception of another type escapes the catch and
        // fails the test.
        FAIL() << "no ConfigError";
    } catch (const ConfigError& error) {
        // The message is the quoted path, then the system's own reason, then the shared advice.
        EXPECT_EQ(std::string(error.what()), "Nie można odczytać pliku \"" + ConfigPath(folder) +
                                                 "\": " + kFolderAsFileReason + kReadAdvice);
    }
}

TEST(IniFileTest, EveryReadSeesTheCurrentFile) {
    TempDir folder;
    WriteConfig(folder, "[db_0]\ndatabase=old.db");
    EXPECT_EQ(ReadSectionValue(folder.path(), "db_0", "database"), "old.db");
    // Nothing read before may be kept between calls: the second read must give `new.db`.
    WriteConfig(folder, "[db_0]\ndatabase=new.db");
    EXPECT_EQ(ReadSectionValue(folder.path(), "db_0", "database"), "new.db");
}

// Notepad's "Unicode": refused with the file and its encoding, never read as no sections.
struct EncodingCase {
    const char* name;
    std::string bytes;
    // The label the refusal message must name, `UTF-16 LE` or `UTF-16 BE`.
    const char* encoding;
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

// Pairs each byte with a NUL, after it for little-endian and before it for big-endian. For
// example, `"db"` gives `d,0,b,0` little-endian and `0,d,0,b` big-endian. This is true UTF-16 only
// for ASCII text, which every caller here passes.
std::string Utf16(const std::string& text, bool big_endian) {
    std::string out;
    for (char c : text) out += big_endian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
}

class IniEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(IniEncodingTest, Utf16IsRefused) {
    TempDir folder;
    WriteConfig(folder, GetParam().bytes);
    try {
        // The cases without a byte order mark must still be refused, so the encoding is told from
        // the NULs alone.
        ListDatabases(folder.path());
        FAIL() << "no ConfigError";
    } catch (const ConfigError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Nie można odczytać pliku \"" + ConfigPath(folder) +
                      "\": jest zapisany w kodowaniu " + GetParam().encoding +
                      ", a DRUV zapisuje config.ini po jednym bajcie na znak; zapisz go ponownie "
                      "w kodowaniu ANSI lub UTF-8");
    }
}

// Listed as `"Sklep: druv.db"`, which is the description, a colon and space, then the database.
const std::string kDescribed = "[db_0]\r\ndescription=Sklep\r\ndatabase=druv.db\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, IniEncodingTest,
    ::testing::Values(
        EncodingCase{"LittleEndianWithBom", "\xFF\xFE" + Utf16(kDescribed, false), "UTF-16 LE"},
        EncodingCase{"LittleEndian", Utf16(kDescribed, false), "UTF-16 LE"},
        EncodingCase{"BigEndianWithBom", "\xFE\xFF" + Utf16(kDescribed, true), "UTF-16 BE"},
        EncodingCase{"BigEndian", Utf16(kDescribed, true), "UTF-16 BE"},
        // Only two bytes of a character: NUL beside every one-byte character.
        EncodingCase{"LittleEndianComment", Utf16(";x\r\n" + kDescribed, false), "UTF-16 LE"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The database catalogue ---------------------------------------------------

// One reading serves one action: it answers from the file as it was read, and the
// next reading sees the file as it is then.
TEST(CatalogueTest, OneReadingAnswersFromTheFileAsRead) {
    TempDir folder;
    // With no config.ini, `Read` still returns a catalogue, and `Found` is false.
    EXPECT_FALSE(Catalogue::Read(folder.path()).Found());
    WriteConfig(folder, kDescribed + "engine=SQLite\r\n");
    const Catalogue read = Catalogue::Read(folder.path());
    // The file is rewritten after `read` was taken, so the checks below prove that `read` answers
    // from the old bytes.
    WriteConfig(folder, "[db_3]\r\ndescription=Inny\r\ndatabase=inny.db\r\n");
    EXPECT_TRUE(read.Found());
    EXPECT_EQ(read.Path(), ConfigPath(folder));
    EXPECT_EQ(read.ListDatabases(), std::vector<std::string>{"Sklep: druv.db"});
    EXPECT_EQ(read.FindSection("Sklep: druv.db"), "db_0");
    EXPECT_EQ(read.ReadSectionValue("db_0", "engine"), "SQLite");
    // A fresh `Read` sees only the rewritten file's `db_3`.
    EXPECT_EQ(Catalogue::Read(folder.path()).ListDatabases(),
              std::vector<std::string>{"Inny: inny.db"});
}

// Millions of other sections cost no lookup; the rules hold among the database ones.
TEST(CatalogueTest, OtherSectionsDoNotDisturbTheDatabaseOnes) {
    TempDir folder;
    std::string bytes;
    // 200,000 unrelated sections come before the database ones.
    for (int i = 0; i < 200'000; ++i) bytes += "[s" + std::to_string(i) + "]\nk=v\n";
    // `DB_10` counts as `db_10` by ASCII case. The second `[db_0]` and second `[s7]` are ignored,
    // because the first section of a name wins. The list follows index order, so `db_0` comes
    // before `DB_10` although `DB_10` is written first.
    bytes += "[DB_10]\ndescription=Ostatni\ndatabase=z.db\n" + kDescribed +
             "[db_0]\ndescription=Kopia\n[s7]\ndescription=Obcy\n";
    WriteConfig(folder, bytes);
    const Catalogue read = Catalogue::Read(folder.path());
    EXPECT_EQ(read.ListDatabases(), (std::vector<std::string>{"Sklep: druv.db", "Ostatni: z.db"}));
    // Only the database sections are kept; any section is still read on its own.
    EXPECT_EQ(read.ReadSectionValue("s7", "k"), "");
    // The free function reads the whole file: the first `s7` holds `k=v`.
    EXPECT_EQ(ReadSectionValue(folder.path(), "s7", "k"), "v");
    EXPECT_EQ(ReadSectionValue(folder.path(), "S199999", "K"), "v");
}

struct ListCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> expected;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class CatalogueListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(CatalogueListTest, ListsDescribedSections) {
    TempDir folder;
    WriteConfig(folder, GetParam().bytes);
    EXPECT_EQ(ListDatabases(folder.path()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueListTest,
    ::testing::Values(
        ListCase{"IndexOrderSkipsUndescribed",
                 "[db_3]\ndescription=Branch\ndatabase=b.db\n"
                 "[db_1]\ndatabase=x.db\n"
                 "[db_0]\ndescription=Main\ndatabase=druv.db\n",
                 {"Main: druv.db", "Branch: b.db"}},
        ListCase{"FirstAndLastIndex",
                 "[db_10]\ndescription=Ten\ndatabase=t.db\n[db_0]\ndescription=Zero\ndatabase=z.db",
                 {"Zero: z.db", "Ten: t.db"}},
        ListCase{"OtherSectionsIgnored",
                 "[db_11]\ndescription=Eleven\n[db_01]\ndescription=Padded\n"
                 "[db_-1]\ndescription=Negative\n[db]\ndescription=Bare",
                 {}},
        ListCase{"DescriptionWithoutDatabase", "[db_2]\ndescription=Main", {"Main: "}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FindCase {
    const char* name;
    std::string bytes;
    std::string entry;
    std::string expected;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class CatalogueFindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(CatalogueFindTest, FindsSection) {
    TempDir folder;
    WriteConfig(folder, GetParam().bytes);
    EXPECT_EQ(FindSection(folder.path(), GetParam().entry), GetParam().expected);
}

const std::string kTwoAlike =
    "[db_7]\ndescription=Main\ndatabase=druv.db\n"
    "[db_2]\ndescription=Main\ndatabase=druv.db\n"
    "[db_4]\ndatabase=other.db\n";

// Matches are taken in index order and the highest wins. `db_2` and `db_7` give the same entry, so
// the result is `db_7`. For `": "`, every index from 0 to 10 without a description or database
// builds `": "` (0, 1, 3, 5, 6, 8, 9 and 10), so `db_10` is returned.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueFindTest,
    ::testing::Values(FindCase{"LastMatchWins", kTwoAlike, "Main: druv.db", "db_7"},
                      FindCase{"NoMatch", kTwoAlike, "Main: other.db", ""},
                      FindCase{"ExactBytesOnly", kTwoAlike, "main: druv.db", ""},
                      FindCase{"UndescribedSectionMatches", kTwoAlike, ": other.db", "db_4"},
                      // Sections absent from the file build ": " as well.
                      FindCase{"AbsentSectionsBuildEmptyEntry", kTwoAlike, ": ", "db_10"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Paths --------------------------------------------------------------------

class PathJoinTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathJoinTest, Joins) {
    // Cases come from `SystemPathCases`, which is defined separately for each system.
    EXPECT_EQ(JoinPath(GetParam().folder, GetParam().file), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PathJoinTest, ::testing::ValuesIn(SystemPathCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A shop's folder name with Polish letters comes back in full, in UTF-8.
TEST(PathTest, WorkingDirectoryIsCurrentFolder) {
    TempDir temp;
    // A folder name with Polish letters checks that `WorkingDirectory` returns it whole, in UTF-8.
    const std::string folder = temp / "Łukasz zażółć";
    std::filesystem::create_directory(test::NativePath(folder));
    const std::string previous = WorkingDirectory();
    std::string inside;
    {
        // The inner block ends the scope before the check at the end, which expects the earlier
        // directory back.
        test::WorkingDirectoryScope in(folder);
        inside = WorkingDirectory();
    }
    // Compared against the folder's canonical form, with links and dot parts resolved.
    EXPECT_EQ(inside, test::Utf8(std::filesystem::canonical(test::NativePath(folder))));
    EXPECT_EQ(WorkingDirectory(), previous);
}

}  // namespace
}  // namespace fixora
