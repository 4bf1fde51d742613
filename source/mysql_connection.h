#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "connection.h"
#include "mysql_auth.h"
#include "mysql_connect_errors.h"
#include "mysql_wait.h"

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
    // The config.ini section the values come from, named by the connect errors.
    std::string Section;

    // Connects without a database, sets the character set, then selects DatabaseName.
    // Over TLS when the server offers it, without verifying its certificate.
    void Open();
    void Close() noexcept { mysql_.reset(); }
    bool IsOpen() const override { return mysql_ != nullptr; }
    // The character set the server accepted ("utf8mb4", or "utf8" from an old server).
    const std::string& CharacterSet() const { return charset_; }

    void Execute(const std::string& sql) override;
    std::unique_ptr<Cursor> Select(const std::string& sql) override;
    // One consistent snapshot, or the tables locked for reading (mysql_read.h). A
    // connection that the server has dropped since (its wait_timeout, a restart) is opened
    // again first with the values it has: nothing has been read yet.
    ReadEnding StartSnapshot(const std::vector<std::string>& tables) override;

    // Runs sql; false when the server refused it with the error refusal, which the caller
    // then works around. Any other failure throws.
    bool ExecuteUnless(const std::string& sql, unsigned int refusal);
    // The connection still reaches the server (it may have closed it after its wait_timeout,
    // or restarted), as the server answers within a few seconds. Asks nothing else and
    // never connects again by itself.
    bool Answers();
    // LOCK TABLES ... READ of tables, until UNLOCK TABLES; false when the user may not lock
    // them. A table that another session holds past the lock wait fails as DRUV's lock.
    bool LockForReading(const std::vector<std::string>& tables);

  private:
    // A handle with this program's options; tls: TLS when the server offers it. The login
    // plugins record into attempt; own_logins: the program's own answer the server.
    MysqlHandle NewHandle(bool tls, LoginAttempt& attempt, bool& own_logins) const;
    ConnectPlace Place() const;
    // Connects and logs in within deadline; false with the library's error when it failed.
    bool Connect(MYSQL* mysql, const ConnectPlace& place,
                 std::chrono::steady_clock::time_point deadline) const;
    // The query waited for a table lock past the session's lock wait: names the table.
    [[noreturn]] void FailLocked(const std::string& sql);
    [[noreturn]] void FailLockedOf(const std::vector<std::string>& read);
    // Waits for LOCK TABLES (its call under way, status and resume) on a server that does
    // not bound the wait itself; true when the bound ended it.
    bool EndLockWaitInTime(int& status, const ResumeCall& resume);
    // A stop that came while a result was let go of (MysqlCursor) is raised by the next call.
    void RaisePendingStop();

    MysqlHandle mysql_;
    std::string charset_;
    // The server bounds a wait for a table lock itself (lock_wait_timeout, MySQL 5.5 on).
    bool server_lock_wait_ = true;
    std::exception_ptr stop_;
};

}  // namespace fixora
