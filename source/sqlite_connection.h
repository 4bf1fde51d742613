#pragma once

#include <memory>
#include <string>

#include "connection.h"

struct sqlite3;

namespace fixora {

struct SqliteCloser {
    void operator()(sqlite3* db) const noexcept;
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

// DRUV's SQLite database file, opened read-only: a file that does not exist fails
// the opening and is not created.
class SqliteConnection : public Connection {
  public:
    void Open(const std::string& path);
    void Close() noexcept { db_.reset(); }
    bool IsOpen() const override { return db_ != nullptr; }
    const std::string& DatabaseName() const { return path_; }

    void Execute(const std::string& sql) override;
    std::unique_ptr<Cursor> Select(const std::string& sql) override;

  private:
    std::string path_;
    SqliteHandle db_;
};

}  // namespace fixora
