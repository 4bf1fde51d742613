#include "sqlite_connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "errors.h"
#include "file_access.h"
#include "file_handle.h"
#include "file_paths.h"
#include "setting_name.h"
#include "sqlite_file_layer.h"
#include "windows_1250.h"

namespace fixora {
namespace {

// DRUV may be writing at the same moment; wait a little for its lock before failing.
constexpr std::chrono::milliseconds kBusyWait{5000};
// Between two tries of DRUV's lock: the window's messages are handled in between.
constexpr int kBusyRetryMs = 25;

// Steps of SQLite's machine between two calls of the progress handler: a few microseconds of
// work, so that a clock reading in each costs nothing beside them.
constexpr int kStepsPerProgressCheck = 10000;

// The files SQLite opens beside the database: the rollback journal, and in WAL mode the
// log and its index.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

std::string DatabasePath(sqlite3* db) {
    const char* name = sqlite3_db_filename(db, "main");
    return name ? name : "";
}

// Why a read-only connection cannot read a WAL database, or empty when that is not
// the cause: SQLite needs the -wal and -shm files beside it and may not create them
// in a folder the operator may not write. Its own text ("attempt to write a readonly
// database", "unable to open database file") would tell the operator nothing.
std::string WalExplanation(sqlite3* db, int code) {
    if ((code & 0xff) != SQLITE_READONLY && (code & 0xff) != SQLITE_CANTOPEN) return {};
    const std::string path = DatabasePath(db);
    if (path.empty()) return {};
    const FileHandle file = OpenForReading(path);
    if (!file) return {};
    unsigned char header[20] = {};
    const bool read = std::fread(header, 1, sizeof header, file.get()) == sizeof header;
    // Bytes 18 and 19 of the header are 2 for a database in WAL mode.
    if (!read || header[18] != 2 || header[19] != 2) return {};
    std::string missing;
    int count = 0;
    for (const char* suffix : {"-wal", "-shm"}) {
        if (PathExists(path + suffix)) continue;
        if (count++ > 0) missing += " i ";
        missing += "\"" + path + suffix + "\"";
    }
    if (missing.empty() || MayCreateIn(ParentFolder(path))) return {};
    return "Nie można odczytać bazy SQLite \"" + path + "\" w trybie WAL: brak " + missing +
           (count == 1 ? ", a w folderze bazy nie wolno go utworzyć ("
                       : ", a w folderze bazy nie wolno ich utworzyć (") +
           std::to_string(code) + ")";
}

// A save that DRUV did not finish (it crashed, or the computer went off) leaves its
// undo in the -journal file; only a connection that may write can roll it back. Its
// file must stay: without it the database is broken for good.
std::string HotJournalExplanation(sqlite3* db, int code) {
    if (code != SQLITE_READONLY_ROLLBACK) return {};
    const std::string path = DatabasePath(db);
    return "Baza SQLite \"" + path + "\" ma niedokończony zapis DRUV (plik \"" + path +
           "-journal\"), a ten program tylko czyta i nie może go cofnąć: uruchom raz DRUV, "
           "aby naprawił bazę, i spróbuj ponownie; nie usuwaj pliku \"" +
           path + "-journal\" (" + std::to_string(code) + ")";
}

// DRUV holds the database locked for longer than the busy wait: it is saving.
std::string BusyExplanation(sqlite3* db, int code) {
    if ((code & 0xff) != SQLITE_BUSY) return {};
    return "DRUV używa teraz bazy SQLite \"" + DatabasePath(db) +
           "\" i trzyma ją zablokowaną; spróbuj ponownie za chwilę (" + std::to_string(code) + ")";
}

// How long a wait is, as the operator reads it: whole seconds, or milliseconds.
std::string WaitText(SqliteRowWait::Clock::duration wait) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(wait).count();
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

// The read that the progress handler ended: it gave no row for the whole wait.
std::string RowWaitExplanation(sqlite3* db, int code, const SqliteRowWait* wait,
                               std::string_view section) {
    if (!wait || code != SQLITE_INTERRUPT || !wait->HasExpired()) return {};
    return "Odczyt bazy SQLite \"" + DatabasePath(db) + "\" przerwano: przez " +
           WaitText(wait->Wait()) +
           " nie zwrócił żadnego wiersza, a odczyt bazy DRUV.Serwis nigdy nie trwa tak długo "
           "(może w tej bazie zamiast tabeli jest widok, który się nie kończy). Sprawdź, czy " +
           SettingName("dbfile", section) + " wskazuje bazę DRUV.Serwis, i spróbuj ponownie (" +
           std::to_string(code) + ")";
}

// What to check when SQLite cannot open the file at all: it says only "unable to open
// database file", whether the file, its folder or the share it lies on is missing, or
// the file may not be read.
std::string CantOpenAdvice(const std::string& path, std::string_view section) {
    const std::string setting = SettingName("dbfile", section);
    if (PathExists(path)) {
        return "program nie może czytać tego pliku. Sprawdź, czy wolno ci czytać ten plik i jego "
               "folder, a jeśli baza leży na udziale sieciowym, czy udział jest dostępny z tego "
               "komputera";
    }
    const std::string folder = ParentFolder(path);
    return (PathExists(folder) ? "nie ma takiego pliku" : "nie ma folderu \"" + folder + "\"") +
           std::string(". Sprawdź, czy ") + setting +
           " wskazuje plik bazy DRUV.Serwis, a jeśli baza leży na udziale sieciowym, czy udział "
           "jest podłączony i dostępny z tego komputera";
}

// waits: the connection's, whose pulse may have ended the call; what it threw comes first.
[[noreturn]] void Fail(sqlite3* db, const std::string& context, SqliteWaits* waits = nullptr,
                       std::string_view section = {}) {
    if (waits) waits->pulse.RethrowPending();
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    const std::string ended =
        RowWaitExplanation(db, code, waits ? &waits->row_wait : nullptr, section);
    if (!ended.empty()) throw DatabaseError(ended);
    if (db) {
        for (const auto explain : {WalExplanation, HotJournalExplanation, BusyExplanation}) {
            const std::string explanation = explain(db, code);
            if (!explanation.empty()) throw DatabaseError(explanation);
        }
    }
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const std::string library = std::string(message) + " (" + std::to_string(code) + ")";
    // A table or column of DRUV's that the file lacks: SQLite tells it only in its message.
    const std::string_view said(message);
    if (code == SQLITE_ERROR &&
        (said.starts_with("no such table") || said.starts_with("no such column"))) {
        throw DatabaseError(context + ": w bazie SQLite \"" + DatabasePath(db) +
                            "\" brakuje tabeli albo kolumny bazy DRUV.Serwis, więc nie jest to "
                            "baza DRUV.Serwis albo jest pusta. Sprawdź, czy " +
                            SettingName("dbfile", section) + " wskazuje bazę DRUV.Serwis (" +
                            library + ")");
    }
    throw DatabaseError(context + ": " + library);
}

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

bool IsIntegerDeclType(const char* decltype_text) {
    if (!decltype_text) return false;
    for (const char* p = decltype_text; p[0] && p[1] && p[2]; ++p) {
        if ((p[0] | 0x20) == 'i' && (p[1] | 0x20) == 'n' && (p[2] | 0x20) == 't') return true;
    }
    return false;
}

// Decimal digits of v, as SQLite itself would give them, at the start of digits;
// returns the text.
template <std::size_t N>
std::string_view FormatInteger(sqlite3_int64 v, std::array<char, N>& digits) {
    static_assert(N >= 20, "room for the sign and 19 digits");
    const char* end = std::to_chars(digits.data(), digits.data() + N, v).ptr;
    return std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

class SqliteCursor : public Cursor {
  public:
    SqliteCursor(sqlite3* db, StatementHandle statement, SqliteWaits& waits, std::string section)
        : db_(db), statement_(std::move(statement)), waits_(waits), section_(std::move(section)) {
        columns_ = sqlite3_column_count(statement_.get());
        for (int i = 0; i < columns_; ++i) {
            integer_columns_.push_back(
                IsIntegerDeclType(sqlite3_column_decltype(statement_.get(), i)));
        }
        digits_.resize(static_cast<std::size_t>(columns_));
        converted_.resize(static_cast<std::size_t>(columns_));
    }

    int Columns() const override { return columns_; }

    bool Next(SourceRow& row) override {
        waits_.row_wait.Progressed();
        const int rc = sqlite3_step(statement_.get());
        if (rc == SQLITE_DONE) return false;
        if (rc != SQLITE_ROW) Fail(db_, "Odczyt wiersza nie powiódł się", &waits_, section_);
        if (row.columnCount() != columns_) row.resize(columns_, integer_columns_);
        sqlite3_stmt* statement = statement_.get();
        for (int i = 0; i < columns_; ++i) {
            const auto column = static_cast<std::size_t>(i);
            // One look-up of the column, then its value read directly: each sqlite3_column_*
            // call looks the column up again. The connection is this thread's alone, which is
            // what reading a column's value this way asks.
            sqlite3_value* cell = sqlite3_column_value(statement, i);
            const int type = sqlite3_value_type(cell);
            if (type == SQLITE_NULL) {
                row.set(i, {});
                continue;
            }
            // An integer's text made by SQLite costs a conversion in its own memory on
            // every row; it is formatted here instead, into this column's digits.
            if (type == SQLITE_INTEGER && integer_columns_[column]) {
                row.set(i, FormatInteger(sqlite3_value_int64(cell), digits_[column]));
                continue;
            }
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(cell));
            if (!text) {
                if (sqlite3_errcode(db_) == SQLITE_NOMEM)
                    Fail(db_, "Odczyt wartości nie powiódł się");
                row.set(i, {});  // a BLOB without bytes
                continue;
            }
            const std::string_view value(text, static_cast<std::size_t>(sqlite3_value_bytes(cell)));
            // DRUV may store its texts in Windows-1250, one byte a Polish letter, which SQLite
            // hands over as they are. Such a value is read that way here, where every SQLite
            // value passes, so that the file, the grid and the log all get the letters; a
            // UTF-8 value stays byte for byte. MySQL converts on the server.
            if (ReadsAsWindows1250(value)) {
                converted_[column] = Windows1250ToUtf8(value);
                row.set(i, converted_[column]);
            } else {
                row.set(i, value);
            }
        }
        return true;
    }

  private:
    sqlite3* db_;
    StatementHandle statement_;
    SqliteWaits& waits_;
    std::string section_;
    int columns_ = 0;
    std::vector<bool> integer_columns_;
    // The text of integer values of the current row, one buffer per column.
    std::vector<std::array<char, 24>> digits_;
    // The current row's values read as Windows-1250, one buffer per column.
    std::vector<std::string> converted_;
};

// SQLite's progress handler, every few thousand steps of a statement: the window's pulse,
// and the bound of a read without a row. Nonzero ends the statement with SQLITE_INTERRUPT.
int OnProgress(void* context) {
    auto& waits = *static_cast<SqliteWaits*>(context);
    if (!waits.pulse()) return 1;
    return waits.row_wait.Expired() ? 1 : 0;
}

// SQLite's busy handler, while another connection (DRUV saving) holds the lock that a
// statement needs: tries again a little later, pulsing meanwhile, until the busy wait is
// over. Zero ends the statement with SQLITE_BUSY.
int OnBusy(void* context, int tries) {
    auto& waits = *static_cast<SqliteWaits*>(context);
    const SqliteRowWait::Clock::time_point now = SqliteRowWait::Clock::now();
    if (tries == 0) waits.busy_until = now + kBusyWait;
    if (!waits.pulse() || now >= waits.busy_until) return 0;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(waits.busy_until - now).count();
    sqlite3_sleep(static_cast<int>(std::min<long long>(left, kBusyRetryMs)));
    return 1;
}

}  // namespace

void SqliteCloser::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }

SqliteConnection::SqliteConnection()
    : waits_{SqliteRowWait(kRowWait),
             CallbackPulse([this] {
                 if (const PulseFunction& pulse = Pulse()) pulse();
             }),
             {}} {}

bool SqliteRowWait::Expired() {
    const Clock::time_point now = Clock::now();
    if (progress_ != progress_seen_) {
        progress_seen_ = progress_;
        deadline_ = now + wait_;
        expired_ = false;
        return false;
    }
    expired_ = now >= deadline_;
    return expired_;
}

void SqliteConnection::Open(const std::string& path) {
    Close();
    path_ = path;
    // SQLite would block for ever opening a FIFO, and read a device without end; the same
    // goes for the files it opens beside the database on the first read.
    if (IsOtherThanRegularFile(path)) {
        throw DatabaseError("Nie można otworzyć bazy SQLite \"" + path +
                            "\": nie jest zwykłym plikiem");
    }
    for (const char* suffix : kCompanionSuffixes) {
        const std::string companion = path + suffix;
        if (!IsOtherThanRegularFile(companion)) continue;
        throw DatabaseError(
            "Nie można otworzyć bazy SQLite \"" + path + "\": plik \"" + companion +
            "\" obok niej nie jest zwykłym plikiem, a SQLite czyta go razem z bazą. "
            "Przenieś go z folderu bazy w inne miejsce i spróbuj ponownie");
    }
    sqlite3* raw = nullptr;
    // Only read: DRUV's files are never written (a WAL database is not checkpointed
    // into druv.db on the way out) and a missing file is not created. One thread uses
    // the connection: without its mutex, the two calls per column value of the export
    // do not each lock and unlock it.
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                   SqliteFileLayer());
    // The handle exists even when the open failed: own it before looking at rc.
    SqliteHandle db(raw);
    if (rc != SQLITE_OK) {
        const std::string context = "Nie można otworzyć bazy SQLite \"" + path + "\"";
        // A path the system refused for its length; SQLite would say only that it
        // cannot open the file.
        if (db) {
            const std::string too_long = PathTooLong(path, sqlite3_system_errno(db.get()));
            if (!too_long.empty()) throw DatabaseError(context + ": " + too_long);
        }
        if (db && (sqlite3_extended_errcode(db.get()) & 0xff) == SQLITE_CANTOPEN) {
            throw DatabaseError(context + ": " + CantOpenAdvice(path, Section) + " (" +
                                sqlite3_errmsg(db.get()) + " (" +
                                std::to_string(sqlite3_extended_errcode(db.get())) + "))");
        }
        Fail(db.get(), context);
    }
    sqlite3_busy_handler(db.get(), OnBusy, &waits_);
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_progress_handler(db.get(), kStepsPerProgressCheck, OnProgress, &waits_);
    db_ = std::move(db);
}

void SqliteConnection::Execute(const std::string& sql) {
    if (!db_) throw DatabaseError("Baza SQLite nie jest otwarta");
    waits_.pulse.RethrowPending();
    waits_.row_wait.Progressed();
    if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(db_.get(), "Polecenie SQL \"" + sql + "\" nie powiodło się", &waits_, Section);
    }
}

std::unique_ptr<Cursor> SqliteConnection::Select(const std::string& sql) {
    if (!db_) throw DatabaseError("Baza SQLite nie jest otwarta");
    waits_.pulse.RethrowPending();
    sqlite3_stmt* raw = nullptr;
    // Preparing reads the schema, which runs the machine as well.
    waits_.row_wait.Progressed();
    const int rc =
        sqlite3_prepare_v2(db_.get(), sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr);
    StatementHandle statement(raw);
    if (rc != SQLITE_OK) Fail(db_.get(), "Zapytanie nie powiodło się", &waits_, Section);
    if (!statement)
        throw DatabaseError("Zapytanie nie powiodło się: tekst SQL nie zawiera polecenia");
    return std::make_unique<SqliteCursor>(db_.get(), std::move(statement), waits_, Section);
}

}  // namespace fixora
