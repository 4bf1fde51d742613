#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "connection.h"
#include "engine.h"
#include "mysql_connection.h"
#include "source_row.h"
#include "source_values.h"
#include "sqlite_connection.h"

namespace fixora {

// The one transaction; bound to one connection at a time. While a snapshot is held,
// every cycle joins the snapshot's transaction instead of starting its own.
class SqlTransaction {
  public:
    void Bind(Connection* connection);
    Connection* Database() const { return connection_; }
    bool Active() const { return active_ || snapshot_; }
    void StartTransaction();
    void Commit();
    // Ends the snapshot too, so a failed cycle leaves no lock whatever its caller does.
    // Never throws: used on the way out of a failed cycle.
    void Rollback() noexcept;

    // Begins the connection's one read of tables (a transaction, or table locks) that the
    // cycles until CommitSnapshot join.
    void StartSnapshot(const std::vector<std::string>& tables);
    void CommitSnapshot();

  private:
    Connection* connection_ = nullptr;
    bool active_ = false;
    bool snapshot_ = false;
    ReadEnding ending_;
};

// The one query, tied to the transaction.
class SqlQuery {
  public:
    std::string SQL;

    void Bind(Connection* connection) { connection_ = connection; }
    void Open();
    bool Next(SourceRow& row) { return cursor_->Next(row); }
    int Columns() const { return cursor_->Columns(); }
    void Close() noexcept { cursor_.reset(); }
    bool IsOpen() const { return cursor_ != nullptr; }

  private:
    Connection* connection_ = nullptr;
    std::unique_ptr<Cursor> cursor_;
};

using RowHandler = std::function<void(const SourceRow&)>;

// Both connections, the transaction and the query, alive as long as the main window.
class Source {
  public:
    MysqlConnection MySQLConnection1;
    SqliteConnection SQLite3Connection1;
    SqlTransaction SQLTransaction1;
    SqlQuery SQLQuery1;

    ~Source();

    // Opens the engine's connection with the section's values; the other engine's
    // connection is left as it is.
    void OpenSource(Engine engine, const SourceValues& values);
    // Binds the transaction, then the query, to the engine's connection.
    void BindSource(Engine engine);
    // The window's pulse for both connections' waits and reads; empty for none.
    void SetPulse(const PulseFunction& pulse);

    // Runs sql, whose select list has columns columns, and calls on_row for every row,
    // in the order the database gives them. A result of another width fails before
    // any row. On any failure the query is closed and the transaction rolled back, so
    // no lock stays on DRUV's database and the next run starts clean.
    void RunQuery(const std::string& sql, int columns, const RowHandler& on_row);
    // The same cycle for the first row only; false when there is none.
    bool RunFirstRow(const std::string& sql, int columns, const RowHandler& on_row);

    // Starts the read that ReadSnapshot holds, on the connection bound last, of tables
    // (Connection::StartSnapshot).
    void StartReadSnapshot(const std::vector<std::string>& tables);

  private:
    Connection& ConnectionFor(Engine engine);
    template <typename Body>
    void Cycle(const std::string& sql, int columns, Body&& body);

    SourceRow row_;
};

// One read of DRUV's tables across many cycles: every cycle from its creation to
// End() sees the data as they were at the first of them, whatever DRUV saves
// meanwhile. SQLite: one read transaction, so a writer waits until it ends; MySQL:
// one consistent snapshot where every table is InnoDB, else the tables locked for
// reading, so DRUV's saves wait (mysql_read.h). Without End() (a failure on the way),
// the transaction is rolled back, so no transaction or lock outlives the object.
class ReadSnapshot {
  public:
    ReadSnapshot(Source& source, const std::vector<std::string>& tables);
    ~ReadSnapshot() { source_.SQLTransaction1.Rollback(); }
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;
    void End() { source_.SQLTransaction1.CommitSnapshot(); }

  private:
    Source& source_;
};

}  // namespace fixora
