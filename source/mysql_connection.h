#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "connection.h"

typedef struct st_mysql MYSQL;

namespace fixora {

struct MysqlCloser {
    void operator()(MYSQL* mysql) const noexcept;
};
using MysqlHandle = std::unique_ptr<MYSQL, MysqlCloser>;

// DRUV's database on a MySQL or MariaDB server.
class MysqlConnection : public Connection {
  public:
    std::string DatabaseName;
    std::string HostName;
    std::string Password;
    std::string UserName;
    std::uint32_t Port = 0;  // 0: the client library's default

    // Connects without a database, sets the character set, then selects DatabaseName.
    void Open();
    void Close() noexcept { mysql_.reset(); }
    bool IsOpen() const override { return mysql_ != nullptr; }
    // The character set the server accepted ("utf8mb4", or "utf8" from an old server).
    const std::string& CharacterSet() const { return charset_; }

    void Execute(const std::string& sql) override;
    std::unique_ptr<Cursor> Select(const std::string& sql) override;

  private:
    // The query waited for a table lock past the session's lock wait: names the table.
    [[noreturn]] void FailLocked(const std::string& sql);

    MysqlHandle mysql_;
    std::string charset_;
};

}  // namespace fixora
