#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "connection.h"
#include "pulse.h"

struct sqlite3;

namespace fixora {

struct SqliteCloser {
    void operator()(sqlite3* db) const noexcept;
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

// Bounds SQLite's work between two rows: its progress handler asks Expired() every few
// thousand steps of its machine, and a read ends once no row has come for the whole wait.
// Progressed() only counts, so that a row costs no clock reading.
class SqliteRowWait {
  public:
    using Clock = std::chrono::steady_clock;

    explicit SqliteRowWait(Clock::duration wait) : wait_(wait) {}
    Clock::duration Wait() const { return wait_; }
    void SetWait(Clock::duration wait) { wait_ = wait; }

    // A row has come, or a new statement begins: the wait starts again.
    void Progressed() { ++progress_; }
    // Asked by the progress handler: whether the wait has run out since the last progress.
    bool Expired();
    // Whether the last interruption was Expired()'s.
    bool HasExpired() const { return expired_; }

  private:
    Clock::duration wait_;
    std::uint64_t progress_ = 0;
    std::uint64_t progress_seen_ = 0;
    Clock::time_point deadline_;
    bool expired_ = false;
};

// What SQLite's busy and progress handlers work with, from inside its steps: the bound of a
// read without a row, the end of the current wait for DRUV's lock, and the window's pulse,
// whose exception the connection raises once SQLite has returned.
struct SqliteWaits {
    SqliteRowWait row_wait;
    CallbackPulse pulse;
    SqliteRowWait::Clock::time_point busy_until;
};

// DRUV's SQLite database file, opened read-only: a file that does not exist fails
// the opening and is not created.
class SqliteConnection : public Connection {
  public:
    // How long a read may go without a row: a view in place of a DRUV table that never
    // ends would otherwise keep "Polącz" or "Dalej" busy for good.
    static constexpr std::chrono::seconds kRowWait{60};

    SqliteConnection();
    // SQLite's handlers hold the address of waits_.
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // For the tests of the bound, which cannot wait a minute.
    void SetRowWait(SqliteRowWait::Clock::duration wait) { waits_.row_wait.SetWait(wait); }

    void Open(const std::string& path);
    void Close() noexcept { db_.reset(); }
    bool IsOpen() const override { return db_ != nullptr; }
    const std::string& DatabaseName() const { return path_; }

    // The config.ini section the database comes from, for the messages that send the
    // operator to its dbfile.
    std::string Section;

    void Execute(const std::string& sql) override;
    std::unique_ptr<Cursor> Select(const std::string& sql) override;
    // One read transaction, deferred: the first query takes the read lock, and it stays
    // until the end, so DRUV's writes wait for it.
    ReadEnding StartSnapshot(const std::vector<std::string>&) override {
        Execute("BEGIN");
        return ReadEnding();
    }

  private:
    std::string path_;
    SqliteWaits waits_;
    SqliteHandle db_;
};

}  // namespace fixora
