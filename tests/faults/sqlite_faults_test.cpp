// DRUV's SQLite file when something is wrong with it, and when nothing is: the
// operator's message, DRUV's folder byte for byte as it was, and no lock left on
// the database, also while the program stays open after the failure.
#include "sqlite_faults.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "complete_export.h"
#include "errors.h"
#include "expected_run.h"
#include "export_run.h"
#include "exports.h"
#include "fault_support.h"
#include "files.h"
#include "fixtures.h"
#include "pulse_log.h"
#include "source.h"
#include "sqlite.h"
#include "status_mapping.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

using faults::RunOptions;
using test::TempDir;

const std::string kEarlierImport = "an earlier import file\r\n";

struct SqliteFault {
    const char* name;
    void (*prepare)(const std::string& dbfile);
    bool as_nobody;
    bool writer;  // another process holds a write lock during the connect
    bool opens;   // the open succeeds and the first query fails
    const char* cause;
};

// Test names and messages show the case's name, not its bytes.
void PrintTo(const SqliteFault& c, std::ostream* os) { *os << c.name; }

const SqliteFault kFaults[] = {
    {"NotADatabase",
     [](const std::string& db) { test::WriteFile(db, std::string(5000, 'D') + "\r\n"); }, false,
     false, true, "file is not a database"},
    {"TruncatedDatabase",
     [](const std::string& db) {
         FullDatabase(db);
         std::filesystem::resize_file(test::NativePath(db), 3 * 4096);
     },
     false, false, true, "database disk image is malformed"},
    {"UnreadableDatabase",
     [](const std::string& db) {
         FIXORA_POSIX_ONLY("another user, whom the file's mode stops");
         FullDatabase(db);
         faults::SetMode(db, 0600);
     },
     true, false, false,
     "/druv.db\": program nie może czytać tego pliku. Sprawdź, czy wolno ci czytać ten plik i "
     "jego folder, a jeśli baza leży na udziale sieciowym, czy udział jest dostępny z tego "
     "komputera (unable to open database file (14))"},
    {"LockedByWriter", FullDatabase, false, true, true,
     "/druv.db\" i trzyma ją zablokowaną; spróbuj ponownie za chwilę (5)"},
    // Opened read-only: nothing is created, the connect fails before the ready line.
    {"MissingDatabase", [](const std::string&) {}, false, false, false,
     "/druv.db\": nie ma takiego pliku. Sprawdź, czy klucz dbfile w sekcji db_0 pliku "
     "config.ini wskazuje plik bazy DRUV.Serwis, a jeśli baza leży na udziale sieciowym, czy "
     "udział jest podłączony i dostępny z tego komputera (unable to open database file (14))"},
    // Opening either would never end.
    {"Fifo",
     [](const std::string& db) {
         FIXORA_POSIX_ONLY("a FIFO");
         faults::MakeFifo(db);
     },
     false, false, false, "/druv.db\": nie jest zwykłym plikiem"},
    {"Device",
     [](const std::string& db) {
         FIXORA_POSIX_ONLY("/dev/zero");
         std::filesystem::create_symlink("/dev/zero", db);
     },
     false, false, false, "/druv.db\": nie jest zwykłym plikiem"},
    // In a folder the operator may not write; the connection only reads, so even the
    // owner could not roll it back (the in-process twin runs as root).
    {"HotJournal", HotJournalDatabase, true, false, true,
     "/druv.db-journal\"), a ten program tylko czyta i nie może go cofnąć: uruchom raz DRUV, "
     "aby naprawił bazę, i spróbuj ponownie; nie usuwaj pliku \""},
    // SQLite opens it on the first read to look for an unfinished save, and would wait
    // there for a writer that never comes.
    {"FifoJournal",
     [](const std::string& db) {
         FIXORA_POSIX_ONLY("a FIFO");
         FullDatabase(db);
         faults::MakeFifo(db + "-journal");
     },
     false, false, false,
     "/druv.db-journal\" obok niej nie jest zwykłym plikiem, a SQLite czyta go razem z bazą. "
     "Przenieś go z folderu bazy w inne miejsce i spróbuj ponownie"},
};

class SqliteFaultTest : public ::testing::TestWithParam<SqliteFault> {
  protected:
    void SetUp() override {
        faults::OpenToEveryone(druv_.path());
        faults::OpenToEveryone(work_.path());
        test::WriteFile(druv_ / "config.ini", faults::SqliteConfig("druv.db"));
        GetParam().prepare(druv_ / "druv.db");
        before_ = faults::Snapshot(druv_.path());
        test::WriteFile(work_ / kImportFileName, kEarlierImport);
    }

    TempDir druv_;
    TempDir work_;
    std::vector<std::string> before_;
};

TEST_P(SqliteFaultTest, HeadlessRunnerReportsIt) {
    if (GetParam().as_nobody) FIXORA_AS_NOBODY();
    std::unique_ptr<faults::SqliteWriter> writer;
    if (GetParam().writer) writer = std::make_unique<faults::SqliteWriter>(druv_ / "druv.db");
    RunOptions options{work_.path()};
    options.as_nobody = GetParam().as_nobody;
    // A runner that waits for ever (a FIFO's writer) is ended and fails the case.
    options.timeout_seconds = 60;
    const faults::RunResult run = faults::RunHeadless(druv_.path(), faults::kSqliteEntry, options);
    writer.reset();

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.lines(),
              test::Concat(test::ConnectLog("db_0", "Sklep", "SQLite", GetParam().opens),
                           {test::kConnectFailedLine}));
    EXPECT_NE(run.err.find(faults::Native(GetParam().cause)), std::string::npos) << run.err;
    EXPECT_EQ(work_.List(), std::vector<std::string>{kImportFileName});
    EXPECT_EQ(test::ReadFile(work_ / kImportFileName), kEarlierImport);
    EXPECT_EQ(faults::Snapshot(druv_.path()), before_);
}

INSTANTIATE_TEST_SUITE_P(Faults, SqliteFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// The connect step fails while the window stays open: it must hold no lock.
using SqliteFaultWhileOpenTest = SqliteFaultTest;

TEST_P(SqliteFaultWhileOpenTest, LeavesNoLock) {
    std::unique_ptr<faults::SqliteWriter> writer;
    if (GetParam().writer) writer = std::make_unique<faults::SqliteWriter>(druv_ / "druv.db");
    Source source;
    StatusTable statuses;
    try {
        test::ConnectSqlite(source, statuses, druv_.path());
        FAIL() << "the connect should fail";
    } catch (const DatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find(faults::Native(GetParam().cause)),
                  std::string::npos)
            << error.what();
    }
    writer.reset();
    EXPECT_TRUE(faults::NoProcessLocks(druv_ / "druv.db"));
    EXPECT_FALSE(source.SQLTransaction1.Active());
    EXPECT_NO_THROW(source.BindSource(Engine::SQLite));
    EXPECT_EQ(faults::Snapshot(druv_.path()), before_);
}

// Root reads every file, so the unreadable file has no in-process twin.
INSTANTIATE_TEST_SUITE_P(Faults, SqliteFaultWhileOpenTest,
                         ::testing::Values(kFaults[0], kFaults[1], kFaults[3], kFaults[4],
                                           kFaults[7]),
                         [](const auto& info) { return std::string(info.param.name); });

// A writer that finishes within the connection's wait does not make the connect fail.
TEST(SqliteBusyTest, WaitsForAWriterThatFinishesSoon) {
    TempDir druv;
    FullDatabase(druv / "druv.db");
    faults::SqliteWriter writer(druv / "druv.db");
    std::thread finish([&writer] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        writer.Finish();
    });
    Source source;
    StatusTable statuses;
    EXPECT_NO_THROW(test::ConnectSqlite(source, statuses, druv.path()));
    finish.join();
    EXPECT_EQ(statuses.Cell(2, 1), "Przyjęte");
}

// A view in place of a DRUV table that never gives a row keeps SQLite busy for ever:
// the read ends once no row has come for the connection's wait (a minute; here shorter),
// and the next read has a whole wait of its own.
TEST(SqliteEndlessReadTest, EndsAReadThatGivesNoRow) {
    TempDir druv;
    FullDatabase(druv / "druv.db");
    test::ExecuteSqlite(druv / "druv.db",
                        "drop table statusesconf; create view statusesconf as with recursive "
                        "r(x) as (select 1 union all select x + 1 from r) select x as iStatusId, "
                        "'x' as sDescription from r where x < 0");
    const auto before = faults::Snapshot(druv.path());
    Source source;
    source.SQLite3Connection1.SetRowWait(std::chrono::milliseconds(300));
    StatusTable statuses;
    try {
        test::ConnectSqlite(source, statuses, druv.path());
        FAIL() << "the connect should fail";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Odczyt bazy SQLite \"" + (druv / "druv.db") +
                      "\" przerwano: przez 300 ms nie zwrócił żadnego wiersza, a odczyt bazy "
                      "DRUV.Serwis nigdy nie trwa tak długo (może w tej bazie zamiast tabeli jest "
                      "widok, który się nie kończy). Sprawdź, czy klucz dbfile w sekcji db_0 "
                      "pliku config.ini wskazuje bazę DRUV.Serwis, i spróbuj ponownie (9)");
    }
    EXPECT_FALSE(source.SQLTransaction1.Active());
    EXPECT_TRUE(faults::NoProcessLocks(druv / "druv.db"));
    int users = 0;
    source.RunQuery("select sUser from users", 1, [&users](const SourceRow&) { ++users; });
    EXPECT_EQ(users, 4);
    EXPECT_EQ(faults::Snapshot(druv.path()), before);
}

// The window's messages keep flowing while SQLite waits: for DRUV's lock (the busy wait)
// and through a long statement (the progress handler). The wait ends at its bound with its
// text, or sooner when the operator stops the action; either way no lock stays behind and
// the connection reads again.
struct SqliteWaitCase {
    const char* name;
    bool busy;  // another process holds the write lock; else a view that never gives a row
    std::optional<std::chrono::milliseconds> stop_after;
    const char* cause;  // of the failure without a stop
};

void PrintTo(const SqliteWaitCase& c, std::ostream* os) { *os << c.name; }

class SqliteWaitTest : public ::testing::TestWithParam<SqliteWaitCase> {};

TEST_P(SqliteWaitTest, PulsesUntilItEnds) {
    TempDir druv;
    FullDatabase(druv / "druv.db");
    if (!GetParam().busy) {
        test::ExecuteSqlite(druv / "druv.db",
                            "drop table statusesconf; create view statusesconf as with recursive "
                            "r(x) as (select 1 union all select x + 1 from r) select x as "
                            "iStatusId, 'x' as sDescription from r where x < 0");
    }
    std::unique_ptr<faults::SqliteWriter> writer;
    if (GetParam().busy) writer = std::make_unique<faults::SqliteWriter>(druv / "druv.db");
    Source source;
    source.SQLite3Connection1.SetRowWait(std::chrono::seconds(1));
    test::PulseLog pulses;
    if (GetParam().stop_after) pulses.StopAfter(*GetParam().stop_after);
    source.SetPulse(pulses.Function());
    StatusTable statuses;
    pulses.Start();
    if (GetParam().stop_after) {
        EXPECT_THROW(test::ConnectSqlite(source, statuses, druv.path()), ActionStopped);
        pulses.End();
        EXPECT_LT(pulses.Length(), *GetParam().stop_after + std::chrono::milliseconds(500));
    } else {
        try {
            test::ConnectSqlite(source, statuses, druv.path());
            ADD_FAILURE() << "the connect should fail";
        } catch (const DatabaseError& error) {
            EXPECT_NE(std::string(error.what()).find(GetParam().cause), std::string::npos)
                << error.what();
        }
        pulses.End();
    }
    EXPECT_LE(pulses.LongestGapMs(), test::kLongestPulseGap);
    writer.reset();
    EXPECT_FALSE(source.SQLTransaction1.Active());
    EXPECT_TRUE(faults::NoProcessLocks(druv / "druv.db"));
    source.SetPulse({});
    int users = 0;
    source.RunQuery("select sUser from users", 1, [&users](const SourceRow&) { ++users; });
    EXPECT_EQ(users, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, SqliteWaitTest,
    ::testing::Values(
        SqliteWaitCase{"DruvsLock", true, std::nullopt, "DRUV używa teraz bazy SQLite"},
        SqliteWaitCase{"DruvsLockStopped", true, std::chrono::milliseconds(1000), ""},
        SqliteWaitCase{"EndlessRead", false, std::nullopt, "przerwano: przez 1 s nie zwrócił"},
        SqliteWaitCase{"EndlessReadStopped", false, std::chrono::milliseconds(500), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A complete export reads DRUV's file and changes none of its bytes, also for an
// operator who may only read it.
class SqliteUntouchedTest : public ::testing::TestWithParam<bool> {};

TEST_P(SqliteUntouchedTest, ExportLeavesTheFolderByteForByte) {
    TempDir druv;
    TempDir work;
    faults::OpenToEveryone(druv.path());
    if (GetParam()) FIXORA_POSIX_ONLY("another user, who may only read");
    if (GetParam()) FIXORA_AS_NOBODY();
    FullDatabase(druv / "druv.db");
    test::WriteFile(druv / "config.ini", faults::SqliteConfig("druv.db"));
    faults::OpenToEveryone(work.path(), true);
    const auto before = faults::Snapshot(druv.path());

    RunOptions options{work.path()};
    options.as_nobody = GetParam();
    const faults::RunResult run = faults::RunHeadless(druv.path(), faults::kSqliteEntry, options);
    EXPECT_TRUE(test::CompleteExport(run, std::filesystem::canonical(work.path()).string(), "db_0",
                                     "Sklep", "SQLite"));
    EXPECT_EQ(faults::Snapshot(druv.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Users, SqliteUntouchedTest, ::testing::Values(false, true),
                         [](const auto& info) {
                             return std::string(info.param ? "ReadOnlyUser" : "Owner");
                         });

TEST(SqliteUntouchedWhileOpenTest, ConnectAndExportLeaveNoLockAndNoChange) {
    TempDir druv;
    TempDir work;
    FullDatabase(druv / "druv.db");
    const auto before = faults::Snapshot(druv.path());
    Source source;
    StatusTable statuses;
    test::ConnectSqlite(source, statuses, druv.path());
    EXPECT_TRUE(faults::NoProcessLocks(druv / "druv.db"));
    ASSERT_NO_THROW(test::Export(source, statuses, work.path()));
    EXPECT_TRUE(faults::NoProcessLocks(druv / "druv.db"));
    EXPECT_EQ(faults::Snapshot(druv.path()), before);
}

// DRUV saving a new client and a repair of that client from its own connection, as
// DRUV does: it waits for a lock as long as it must and tells when it began to wait.
class DruvSave {
  public:
    explicit DruvSave(const std::string& path) : path_(path) {}
    ~DruvSave() {
        if (thread_.joinable()) thread_.join();
    }

    // Starts the save and returns once it has either landed or met a lock.
    void StartAndWait() {
        thread_ = std::thread([this] { Save(); });
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(30), [this] { return waiting_ || done_; });
    }
    // Waits for the save's end; true when it was committed.
    bool Landed() {
        if (thread_.joinable()) thread_.join();
        return landed_;
    }
    bool Waited() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return waiting_;
    }

  private:
    static int OnBusy(void* self, int attempt) {
        auto* save = static_cast<DruvSave*>(self);
        {
            const std::lock_guard<std::mutex> lock(save->mutex_);
            save->waiting_ = true;
        }
        save->changed_.notify_all();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return attempt < 6000 ? 1 : 0;
    }

    void Save() {
        sqlite3* raw = nullptr;
        sqlite3_open(path_.c_str(), &raw);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
        sqlite3_busy_handler(db.get(), OnBusy, this);
        const int rc =
            sqlite3_exec(db.get(),
                         "BEGIN IMMEDIATE;"
                         "insert into clients (iId, sFName, sSName) values (6, 'Nowy', "
                         "'Klient');"
                         "insert into repairs (iId, sNum, iAddDate, iEndDate, iClientId, "
                         "iSubmitterId, iTechnicanId, iStatus, iType) "
                         "values (63, 'R/63', 0, 0, 6, 0, 0, 0, 0);"
                         "COMMIT;",
                         nullptr, nullptr, nullptr);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            landed_ = rc == SQLITE_OK;
            done_ = true;
        }
        changed_.notify_all();
    }

    std::string path_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool waiting_ = false;
    bool done_ = false;
    bool landed_ = false;
};

// A save between the customers and the orders waits until the export has read the
// orders, so the file holds neither the new client nor its repair: every order's
// customer is in it. The save lands afterwards.
TEST(SqliteSnapshotTest, ASaveDuringTheExportWaitsForItsEnd) {
    TempDir druv;
    FullDatabase(druv / "druv.db");
    Source source;
    StatusTable statuses;
    test::ConnectSqlite(source, statuses, druv.path());
    DruvSave save(druv / "druv.db");
    const std::string file = test::ExportIntoMemory(source, statuses, [&](const std::string& line) {
        if (line == "Naprawy sprzetu...") save.StartAndWait();
    });
    EXPECT_TRUE(save.Waited());
    EXPECT_TRUE(save.Landed());
    EXPECT_TRUE(file == test::ExpectedImport("druv_fixture.expected.xml"));
    EXPECT_FALSE(source.SQLTransaction1.Active());
    EXPECT_TRUE(faults::NoProcessLocks(druv / "druv.db"));
}

// Name, size and a hash of every file under root, folders included, so a test can
// tell that nothing was created anywhere around DRUV's folder.
std::vector<std::string> Tree(const std::string& root) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        std::string line = entry.path().string();
        if (entry.is_regular_file())
            line += " " + std::to_string(std::hash<std::string>{}(test::ReadFile(line)));
        files.push_back(line);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A dbfile that names no file, inside DRUV's folder or beside it: the connect fails
// before the ready line with a message that names the path, and nothing is created.
struct MissingFile {
    const char* name;
    const char* dbfile;
    const char* path;     // as the message names it, under the DRUV folder
    const char* missing;  // the folder the message names as missing, under it; none: the file
};

void PrintTo(const MissingFile& c, std::ostream* os) { *os << c.name; }

class SqliteMissingFileTest : public ::testing::TestWithParam<MissingFile> {};

TEST_P(SqliteMissingFileTest, FailsAtTheConnectAndCreatesNothing) {
    TempDir root;
    TempDir work;
    const std::string druv = root / "a/b/druv";
    std::filesystem::create_directories(druv);
    test::WriteFile(druv + "/config.ini", faults::SqliteConfig(GetParam().dbfile));
    const auto before = Tree(root.path());

    const faults::RunResult run =
        faults::RunHeadless(druv, faults::kSqliteEntry, RunOptions{work.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.lines(), test::Concat(test::ConnectLog("db_0", "Sklep", "SQLite", false),
                                        {test::kConnectFailedLine}));
    EXPECT_NE(run.err.find("\"" + druv + faults::Native("/" + std::string(GetParam().path)) + "\""),
              std::string::npos)
        << run.err;
    const std::string what =
        GetParam().missing ? "nie ma folderu \"" + druv + faults::Native(GetParam().missing) + "\""
                           : std::string("nie ma takiego pliku");
    EXPECT_NE(run.err.find("\": " + what +
                           ". Sprawdź, czy klucz dbfile w sekcji db_0 pliku config.ini wskazuje "
                           "plik bazy DRUV.Serwis, a jeśli baza leży na udziale sieciowym, czy "
                           "udział jest podłączony i dostępny z tego komputera (unable to open "
                           "database file (14))"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Tree(root.path()), before);
    EXPECT_TRUE(work.List().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SqliteMissingFileTest,
    ::testing::Values(MissingFile{"InTheFolder", "druv.db", "druv.db", nullptr},
                      MissingFile{"InAMissingFolder", "dane\\druv.db", "dane/druv.db", "/dane/"},
                      MissingFile{"OutsideTheFolder", "..\\..\\x.db", "../../x.db", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The same database after DRUV closed it cleanly: WAL mode, no -wal or -shm file.
void ClosedWalDatabase(const std::string& path) {
    test::ExecuteSqlite(path, "PRAGMA journal_mode=WAL;" +
                                  test::ReadFile(test::FixturePath("druv_schema.sql")) +
                                  test::ReadFile(test::FixturePath("druv_fixture.sql")));
    ASSERT_FALSE(std::filesystem::exists(path + "-wal"));
}

struct WalCase {
    const char* name;
    std::function<void(const std::string& db)> prepare;
    bool as_nobody;     // the unprivileged user, who may not write DRUV's folder
    const char* error;  // none: the export completes
};

void PrintTo(const WalCase& c, std::ostream* os) { *os << c.name; }

const WalCase kWalCases[] = {
    {"Owner", CrashedWalDatabase, false, nullptr},
    {"ReadOnlyUser", CrashedWalDatabase, true, nullptr},
    // SQLite cannot read a WAL database without its index, nor create one here.
    {"ReadOnlyUserWithoutIndex",
     [](const std::string& db) {
         CrashedWalDatabase(db);
         std::filesystem::remove(db + "-shm");
     },
     true, "-shm"},
    {"ReadOnlyUserClosedDatabase", ClosedWalDatabase, true, "-shm"},
};

class SqliteWalTest : public ::testing::TestWithParam<WalCase> {};

// DRUV's database and its -wal file stay byte for byte as they were and both files
// stay there; the -shm index is shared memory that every reader writes.
TEST_P(SqliteWalTest, ReadsWithoutChangingDruvsFiles) {
    const WalCase& wal = GetParam();
    if (wal.as_nobody) {
        FIXORA_POSIX_ONLY(
            "a folder the operator may not write needs another user (Wine "
            "does not enforce Windows' access lists)");
        FIXORA_AS_NOBODY();
    }
    TempDir druv;
    TempDir work;
    faults::OpenToEveryone(druv.path());
    faults::OpenToEveryone(work.path(), true);
    test::WriteFile(druv / "config.ini", faults::SqliteConfig("druv.db"));
    wal.prepare(druv / "druv.db");
    for (const char* suffix : {"", "-wal", "-shm"})
        faults::LetEveryoneRead(druv / ("druv.db" + std::string(suffix)));
    const auto without_index = [](std::vector<std::string> files) {
        for (std::string& file : files) {
            if (file.rfind("druv.db-shm ", 0) == 0) file = "druv.db-shm";
        }
        return files;
    };
    const auto before = without_index(faults::Snapshot(druv.path()));

    RunOptions options{work.path()};
    options.as_nobody = wal.as_nobody;
    const faults::RunResult run = faults::RunHeadless(druv.path(), faults::kSqliteEntry, options);
    if (wal.error) {
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(wal.error), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("attempt to write a readonly database"), std::string::npos)
            << run.err;
        EXPECT_TRUE(work.List().empty());
    } else {
        EXPECT_TRUE(test::CompleteExport(run, std::filesystem::canonical(work.path()).string(),
                                         "db_0", "Sklep", "SQLite"));
    }
    EXPECT_EQ(without_index(faults::Snapshot(druv.path())), before);
}

INSTANTIATE_TEST_SUITE_P(Faults, SqliteWalTest, ::testing::ValuesIn(kWalCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fixora
