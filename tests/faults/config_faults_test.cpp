// DRUV's config.ini as it may be found on an old installation, through the headless
// runner: what the list shows, and that the chosen entry still connects and exports.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "complete_export.h"
#include "expected_run.h"
#include "export_run.h"
#include "fault_support.h"
#include "files.h"
#include "sqlite.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

using test::TempDir;

const std::string kSection =
    "[db_0]\r\ndescription=Sklep\r\ndatabase=druv.db\r\nengine=SQLite\r\ndbfile=druv.db\r\n";

std::string EveryByte(int times) {
    std::string bytes;
    for (int t = 0; t < times; ++t) {
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    }
    return bytes;
}

std::string CrOnly(std::string text) {
    std::string out;
    for (char c : text) {
        if (c != '\n') out += c;
    }
    return out;
}

// ASCII text as Notepad's "Unicode" (little endian) or "Unicode big endian" saves it.
std::string Utf16(const std::string& text, bool big_endian) {
    std::string out;
    for (char c : text) {
        out += big_endian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return out;
}

struct ConfigCase {
    const char* name;
    std::optional<std::string> bytes;  // none: no config.ini at all
    bool unreadable;                   // mode 0000, read by the unprivileged user
    std::vector<std::string> entries;
    const char* error;  // the error report's text, or none
    void (*make)(const std::string& config) =
        nullptr;  // config.ini that is not a plain file of bytes
};

void Fifo(const std::string& config) {
    FIXORA_POSIX_ONLY("a FIFO");
    faults::MakeFifo(config);
}
void LinkToDevZero(const std::string& config) {
    FIXORA_POSIX_ONLY("/dev/zero");
    faults::MakeSymlink("/dev/zero", config);
}
void LinkToDevUrandom(const std::string& config) {
    FIXORA_POSIX_ONLY("/dev/urandom");
    faults::MakeSymlink("/dev/urandom", config);
}
// Far larger than any real config.ini; sparse, so it costs no disk.
void LargerThan64MiB(const std::string& config) {
    test::WriteFile(config, kSection);
    std::filesystem::resize_file(test::NativePath(config), (std::uintmax_t{64} << 20) + 1);
}

// Test names and messages show the case's name, not its bytes.
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

std::vector<ConfigCase> Cases() {
    return {
        // The runner says why it lists nothing (the window stays silent).
        {"Missing",
         std::nullopt,
         false,
         {},
         "\" nie ma pliku config.ini, więc nie jest to folder DRUV.Serwis."},
        // Nothing to choose is said as well: another program's config.ini lists no database.
        {"Empty", "", false, {}, "W pliku config.ini nie ma żadnej bazy danych DRUV"},
        {"NoDescribedDatabaseSection",
         "[Ustawienia]\r\ndescription=Inny program\r\n[db_0]\r\ndatabase=druv.db\r\n"
         "engine=SQLite\r\ndbfile=druv.db\r\n[db_1]\r\ndescription=\r\n[db_11]\r\n"
         "description=Poza zakresem\r\n",
         false,
         {},
         "W pliku config.ini nie ma żadnej bazy danych DRUV"},
        {"BinaryBytes",
         kSection + EveryByte(64) + "\r\n[db_1]\r\ndescription=Po\r\ndatabase=x\r\n",
         false,
         {"Sklep: druv.db", "Po: x"},
         nullptr},
        {"LineOfSeveralMegabytes",
         ";" + std::string(6 << 20, 'x') + "\r\n" + kSection +
             "notes=" + std::string(6 << 20, 'y') + "\r\n",
         false,
         {"Sklep: druv.db"},
         nullptr},
        {"Unreadable", kSection, true, {}, "Permission denied"},
        {"ByteOrderMark", "\xEF\xBB\xBF" + kSection, false, {"Sklep: druv.db"}, nullptr},
        {"CrOnlyLineEnds",
         CrOnly(kSection + "[db_1]\r\ndescription=Drugi\r\ndatabase=y\r\n"),
         false,
         {"Sklep: druv.db", "Drugi: y"},
         nullptr},
        // The first section and the first key win: druv.db, never missing.db.
        {"DuplicateSectionsAndKeys",
         kSection + "DBFILE=missing.db\r\nengine=MySQL\r\n[DB_0]\r\ndescription=Kopia\r\ndbfile="
                    "missing.db\r\n",
         false,
         {"Sklep: druv.db"},
         nullptr},
        // Read only as a regular file of sane size: never blocks, never fills the memory.
        {"Fifo", std::nullopt, false, {}, "nie jest zwykłym plikiem", Fifo},
        {"LinkToDevZero", std::nullopt, false, {}, "nie jest zwykłym plikiem", LinkToDevZero},
        {"LinkToDevUrandom", std::nullopt, false, {}, "nie jest zwykłym plikiem", LinkToDevUrandom},
        {"LargerThan64MiB", std::nullopt, false, {}, "większy niż 64 MiB", LargerThan64MiB},
        // One byte a character is what DRUV writes; two would list nothing, without a word.
        {"Utf16LittleEndianWithBom",
         "\xFF\xFE" + Utf16(kSection, false),
         false,
         {},
         "jest zapisany w kodowaniu UTF-16 LE"},
        {"Utf16LittleEndian", Utf16(kSection, false), false, {}, "w kodowaniu UTF-16 LE"},
        {"Utf16BigEndianWithBom",
         "\xFE\xFF" + Utf16(kSection, true),
         false,
         {},
         "w kodowaniu UTF-16 BE"},
        {"Utf16BigEndian", Utf16(kSection, true), false, {}, "w kodowaniu UTF-16 BE"},
    };
}

class ConfigFaultTest : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigFaultTest, ListsAndConnectsAsTheRulesSay) {
    const ConfigCase& config = GetParam();
    TempDir druv;
    TempDir work;
    faults::OpenToEveryone(druv.path());
    faults::OpenToEveryone(work.path());
    test::CreateSqliteDatabase(druv / "druv.db", {"druv_schema.sql", "druv_fixture.sql"});
    if (config.bytes) test::WriteFile(druv / "config.ini", *config.bytes);
    if (config.make) config.make(druv / "config.ini");
    if (IsSkipped()) return;
    if (config.unreadable) {
        FIXORA_POSIX_ONLY("another user, whom the file's mode stops");
        FIXORA_AS_NOBODY();
        faults::SetMode(druv / "config.ini", 0);
    }
    const auto before = faults::Snapshot(druv.path());

    faults::RunOptions options{work.path()};
    options.as_nobody = config.unreadable;
    // A listing that blocks or reads without end is stopped: it fails instead of hanging the tests.
    options.timeout_seconds = 60;
    options.wrapper = "prlimit --as=4294967296";
    const faults::RunResult listing = faults::RunHeadless(druv.path(), std::nullopt, options);
    EXPECT_EQ(listing.lines(), config.entries);
    if (config.error) {
        EXPECT_EQ(listing.status, 1);
        EXPECT_NE(listing.err.find(config.error), std::string::npos) << listing.err;
        EXPECT_NE(listing.err.find("config.ini"), std::string::npos) << listing.err;
    } else {
        EXPECT_EQ(listing.status, 0) << listing.err;
    }

    if (!config.entries.empty()) {
        const faults::RunResult run =
            faults::RunHeadless(druv.path(), config.entries.front(), options);
        EXPECT_TRUE(test::CompleteExport(run, std::filesystem::canonical(work.path()).string(),
                                         "db_0", "Sklep", "SQLite"));
    }
    // config.ini is only read; no database file appears from a wrong dbfile.
    EXPECT_EQ(faults::Snapshot(druv.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigFaultTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A connection value of the chosen section that cannot be used: the error names the key
// and the section, and nothing is connected or created.
struct ValueCase {
    const char* name;
    std::string keys;  // of [db_2], after its description, database and engine
    const char* engine;
    const char* error;  // the whole error report
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

std::vector<ValueCase> ValueCases() {
    const std::string mysql = "hostname=127.0.0.1\r\nusername=u\r\npassword=p\r\n";
    return {
        {"PortMissing", mysql, "MySQL",
         "Klucz port w sekcji db_2 pliku config.ini: brak wartości (numer portu serwera MySQL, "
         "np. 3306)"},
        {"PortEmpty", mysql + "port=\r\n", "MySQL",
         "Klucz port w sekcji db_2 pliku config.ini: brak wartości (numer portu serwera MySQL, "
         "np. 3306)"},
        {"PortNotANumber", mysql + "port=12a\r\n", "MySQL",
         "Klucz port w sekcji db_2 pliku config.ini: \"12a\" nie jest poprawną liczbą "
         "całkowitą"},
        {"PortOutOfRange", mysql + "port=70000\r\n", "MySQL",
         "Klucz port w sekcji db_2 pliku config.ini: port serwera MySQL \"70000\" jest poza "
         "zakresem 0–65535"},
        {"DbfileMissing", "", "SQLite",
         "Klucz dbfile w sekcji db_2 pliku config.ini: brak wartości (plik bazy SQLite, "
         "względem folderu DRUV)"},
        {"DbfileEmpty", "dbfile=\r\n", "SQLite",
         "Klucz dbfile w sekcji db_2 pliku config.ini: brak wartości (plik bazy SQLite, "
         "względem folderu DRUV)"},
        {"DbfileNamesFolder", "dbfile=dane\r\n", "SQLite",
         "Klucz dbfile w sekcji db_2 pliku config.ini: \"dane\" wskazuje folder \"DRUV/dane\", "
         "a nie plik bazy SQLite"},
        {"DbfileNamesFolderWindowsStyle", "dbfile=dane\\\r\n", "SQLite",
         "Klucz dbfile w sekcji db_2 pliku config.ini: \"dane\\\" wskazuje folder "
         "\"DRUV/dane/\", a nie plik bazy SQLite"},
    };
}

class ConfigValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ConfigValueTest, BadValueNamesKeyAndSection) {
    const ValueCase& value = GetParam();
    TempDir druv;
    TempDir work;
    std::filesystem::create_directory(druv / "dane");
    test::WriteFile(druv / "config.ini", kSection +
                                             "[db_2]\r\ndescription=Zły\r\ndatabase=x\r\n"
                                             "engine=" +
                                             value.engine + "\r\n" + value.keys);
    const auto before = faults::Snapshot(druv.path());

    faults::RunOptions options{work.path()};
    options.timeout_seconds = 60;
    const faults::RunResult run = faults::RunHeadless(druv.path(), "Zły: x", options);
    EXPECT_EQ(run.status, 1);
    std::string error = value.error;
    const std::size_t folder = error.find("DRUV/");
    if (folder != std::string::npos) {
        const std::size_t end = error.find('"', folder);
        error.replace(folder, end - folder,
                      druv.path() + faults::Native(error.substr(folder + 4, end - folder - 4)));
    }
    EXPECT_EQ(run.err, error + "\n");
    EXPECT_EQ(run.lines(), (std::vector<std::string>{"Sekcja: db_2", "Polaczenie: Zły",
                                                     std::string("Typ: ") + value.engine,
                                                     test::kConnectFailedLine}));
    EXPECT_EQ(faults::Snapshot(druv.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigValueTest, ::testing::ValuesIn(ValueCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fixora
