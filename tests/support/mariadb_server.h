#pragma once

#include <string>

#include "source_values.h"

namespace fixora::test {

// A private MariaDB server that tests/mariadb/server.sh started, as its state file tells.
struct MariadbServer {
    std::string pid;  // the server process
    std::string socket;
    std::string host;
    std::string port;
    std::string user;
    std::string password;
    std::string admin_user;
    std::string admin_password;
    std::string database;
};
// The server whose state file the environment variable names; CTest sets
// FIXORA_MARIADB_STATE for the shared one.
MariadbServer LoadMariadbServer(const char* variable = "FIXORA_MARIADB_STATE");
// The connection values of a config.ini section for the server's read-only user
// (section "db_0").
SourceValues ReaderValues(const MariadbServer& server);
// Runs SQL (one or more statements) as the server's administrator (test set-up only).
void ExecuteMariadbAdmin(const MariadbServer& server, const std::string& sql);
// The first value of one query's result as the administrator, or "" for none.
std::string QueryMariadbAdmin(const MariadbServer& server, const std::string& sql);

// A copy of DRUV's tables as MyISAM (the default engine before MySQL 5.5.5), which has no
// snapshot, in the database name; may_lock: the read-only user may lock them for reading
// (the right LOCK TABLES). Dropped with the right.
void CreateMyisamCopy(const MariadbServer& server, const std::string& name, bool may_lock);
void DropMyisamCopy(const MariadbServer& server, const std::string& name);

}  // namespace fixora::test
