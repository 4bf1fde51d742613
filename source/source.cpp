#include "source.h"

#include <filesystem>
#include <system_error>

#include "errors.h"
#include "file_access.h"
#include "file_paths.h"
#include "quote_briefly.h"
#include "setting_name.h"
#include "str_to_int32.h"
#include "windows_1250.h"

namespace fixora {

void SqlTransaction::Bind(Connection* connection) {
    if (Active()) throw DatabaseError("Nie można zmienić bazy danych aktywnej transakcji");
    connection_ = connection;
}

void SqlTransaction::StartTransaction() {
    if (!connection_) throw DatabaseError("Transakcja nie ma bazy danych");
    if (active_) throw DatabaseError("Transakcja jest już aktywna");
    // Inside the snapshot nothing is sent: a BEGIN would end MySQL's snapshot (an
    // implicit commit) and SQLite refuses a transaction within a transaction.
    if (!snapshot_) connection_->Execute("BEGIN");
    active_ = true;
}

void SqlTransaction::Commit() {
    if (!active_) return;
    if (!snapshot_) connection_->Execute("COMMIT");
    active_ = false;
}

void SqlTransaction::Rollback() noexcept {
    if (!active_ && !snapshot_) return;
    const bool snapshot = snapshot_;
    active_ = false;
    snapshot_ = false;
    // Only a snapshot ends otherwise than a cycle's transaction.
    const std::string rollback = snapshot ? ending_.rollback : "ROLLBACK";
    ending_ = ReadEnding();
    try {
        if (connection_->IsOpen()) connection_->Execute(rollback);
    } catch (const Error&) {
        // A lost connection has already ended the transaction on the server.
    } catch (const ActionStopped&) {
        // The operator stopped the action while the rollback waited: its call was given up
        // with the connection, which ends the transaction on the server as well.
    }
}

void SqlTransaction::StartSnapshot(const std::vector<std::string>& tables) {
    if (!connection_) throw DatabaseError("Transakcja nie ma bazy danych");
    if (active_ || snapshot_) throw DatabaseError("Transakcja jest już aktywna");
    // Marked first, so that a failure part-way is rolled back like any other.
    snapshot_ = true;
    try {
        ending_ = connection_->StartSnapshot(tables);
    } catch (...) {
        Rollback();
        throw;
    }
}

void SqlTransaction::CommitSnapshot() {
    // A failed cycle has rolled the snapshot back: what was read after it was not
    // one read.
    if (!snapshot_) throw DatabaseError("Odczyt bazy danych został przerwany przed końcem");
    if (active_) throw DatabaseError("Transakcja jest jeszcze aktywna");
    snapshot_ = false;
    try {
        connection_->Execute(ending_.commit);
        ending_ = ReadEnding();
    } catch (...) {
        snapshot_ = true;
        Rollback();
        throw;
    }
}

void SqlQuery::Open() {
    Close();
    if (!connection_) throw DatabaseError("Zapytanie nie ma bazy danych");
    cursor_ = connection_->Select(SQL);
}

Source::~Source() {
    SQLQuery1.Close();
    SQLTransaction1.Rollback();
}

Connection& Source::ConnectionFor(Engine engine) {
    switch (engine) {
        case Engine::MySQL:
            return MySQLConnection1;
        case Engine::SQLite:
            return SQLite3Connection1;
        case Engine::Unsupported:
            break;
    }
    throw DatabaseError("Nieobsługiwany rodzaj bazy danych");
}

namespace {

// A bad value of config.ini is named by its key and section, so the operator finds it.
std::string KeyInSection(const char* key, const std::string& section) {
    std::string name = SettingName(key, section) + ": ";
    name[0] = 'K';
    return name;
}

std::int32_t MysqlPort(const SourceValues& values) {
    if (values.port.empty()) {
        throw ConversionError(KeyInSection("port", values.section) +
                              "brak wartości (numer portu serwera MySQL, np. 3306)");
    }
    std::int32_t port = 0;
    try {
        port = StrToInt32(values.port);
    } catch (const ConversionError& error) {
        throw ConversionError(KeyInSection("port", values.section) + error.what());
    }
    // Checked before any connection: the client library would cut it to 16 bits.
    if (port < 0 || port > 65535) {
        throw ConversionError(KeyInSection("port", values.section) + "port serwera MySQL \"" +
                              QuoteBriefly(values.port) + "\" jest poza zakresem 0–65535");
    }
    return port;
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(NativePath(path), error);
}

// DRUV writes config.ini in Windows-1250, so a dbfile with Polish letters is not UTF-8,
// or only by chance, in capitals (ReadsAsWindows1250). On Windows every path is UTF-8;
// elsewhere a folder may really be named with those bytes, and the value then stays as it is.
std::string DbfilePath(const SourceValues& values) {
    const std::string as_written = JoinPath(values.folder, values.dbfile);
    if (!ReadsAsWindows1250(values.dbfile)) return as_written;
    if (SystemTextIsBytes() && PathExists(as_written)) return as_written;
    return JoinPath(values.folder, Windows1250ToUtf8(values.dbfile));
}

// The SQLite file that dbfile names. An empty dbfile or one naming a folder would reach
// SQLite as a folder, which answers only "disk I/O error".
std::string SqliteFile(const SourceValues& values) {
    if (values.dbfile.empty()) {
        throw ConfigError(KeyInSection("dbfile", values.section) +
                          "brak wartości (plik bazy SQLite, względem folderu DRUV)");
    }
    const std::string path = DbfilePath(values);
    if (IsFolder(path)) {
        throw ConfigError(KeyInSection("dbfile", values.section) + "\"" +
                          QuoteBriefly(values.dbfile) + "\" wskazuje folder \"" + path +
                          "\", a nie plik bazy SQLite");
    }
    return path;
}

}  // namespace

void Source::OpenSource(Engine engine, const SourceValues& values) {
    Connection& connection = ConnectionFor(engine);
    // Closing a connection also ends whatever the query and transaction did on it.
    if (SQLTransaction1.Database() == &connection) {
        SQLQuery1.Close();
        SQLTransaction1.Rollback();
    }
    if (engine == Engine::MySQL) {
        MySQLConnection1.Close();
        MySQLConnection1.DatabaseName = values.database;
        MySQLConnection1.HostName = values.hostname;
        MySQLConnection1.Password = values.password;
        MySQLConnection1.UserName = values.username;
        MySQLConnection1.Port = static_cast<std::uint32_t>(MysqlPort(values));
        MySQLConnection1.Section = values.section;
        MySQLConnection1.Open();
    } else {
        SQLite3Connection1.Close();
        SQLite3Connection1.Section = values.section;
        SQLite3Connection1.Open(SqliteFile(values));
    }
}

void Source::SetPulse(const PulseFunction& pulse) {
    MySQLConnection1.SetPulse(pulse);
    SQLite3Connection1.SetPulse(pulse);
}

void Source::BindSource(Engine engine) {
    Connection& connection = ConnectionFor(engine);
    SQLTransaction1.Bind(&connection);
    SQLQuery1.Bind(&connection);
}

void Source::StartReadSnapshot(const std::vector<std::string>& tables) {
    SQLTransaction1.StartSnapshot(tables);
}

ReadSnapshot::ReadSnapshot(Source& source, const std::vector<std::string>& tables)
    : source_(source) {
    source_.StartReadSnapshot(tables);
}

namespace {

// One cycle's transaction, as a scope: started when made, rolled back when left unless
// Commit() ran, so that every way out of a failed cycle (a refused query, a failing
// row, a lost connection) leaves no lock on DRUV's database and the next cycle starts
// clean. The query is closed first either way: MySQL takes no statement while a
// result is unread.
class CycleTransaction {
  public:
    CycleTransaction(SqlTransaction& transaction, SqlQuery& query)
        : transaction_(transaction), query_(query) {
        transaction_.StartTransaction();
    }
    ~CycleTransaction() {
        query_.Close();
        if (!committed_) transaction_.Rollback();
    }
    CycleTransaction(const CycleTransaction&) = delete;
    CycleTransaction& operator=(const CycleTransaction&) = delete;

    void Commit() {
        query_.Close();
        transaction_.Commit();
        committed_ = true;
    }

  private:
    SqlTransaction& transaction_;
    SqlQuery& query_;
    bool committed_ = false;
};

}  // namespace

template <typename Body>
void Source::Cycle(const std::string& sql, int columns, Body&& body) {
    SQLQuery1.SQL = sql;
    // The cursor shapes the row on its first fetch: no column kinds carry over from the last query.
    row_ = SourceRow();
    CycleTransaction transaction(SQLTransaction1, SQLQuery1);
    SQLQuery1.Open();
    // Checked once, so that every row may be read by the query's own column numbers.
    CheckResultWidth(sql, columns, SQLQuery1.Columns());
    body();
    transaction.Commit();
}

void Source::RunQuery(const std::string& sql, int columns, const RowHandler& on_row) {
    Cycle(sql, columns, [&] {
        while (SQLQuery1.Next(row_)) on_row(row_);
    });
}

bool Source::RunFirstRow(const std::string& sql, int columns, const RowHandler& on_row) {
    bool found = false;
    Cycle(sql, columns, [&] {
        if (SQLQuery1.Next(row_)) {
            found = true;
            on_row(row_);
        }
    });
    return found;
}

}  // namespace fixora
