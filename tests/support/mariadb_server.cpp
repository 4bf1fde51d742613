/*
 * Reads a test MariaDB server's state file into a MariadbServer, then works on that server as its
 * administrator through the C client library over TCP. It can run SQL text, read one value, and
 * create or drop MyISAM copies of the DRUV tables, with or without the LOCK TABLES right for the
 * read-only user. Each admin call opens its own connection, which is closed when its MysqlOwner
 * goes out of scope. DropMyisamCopy asks mysql.db whether the right exists before revoking it.
 */
#include "mariadb_server.h"

#include <mysql.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "files.h"

namespace fixora::test {

MariadbServer LoadMariadbServer(const char* variable) {
    const char* state = std::getenv(variable);
    if (!state)
        throw std::runtime_error(std::string(variable) +
                                 " is not set: run the MySQL tests through ctest");
    // Lines have the form KEY=VALUE and are split at the first '=', so a value may itself contain
    // '='. Lines without '=' are skipped and unknown keys are ignored, leaving those fields empty.
    // A repeated key keeps its last value.
    std::istringstream lines(ReadFile(state));
    MariadbServer server;
    std::string line;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (key == "MARIADB_PID") server.pid = value;
        if (key == "MARIADB_SOCKET") server.socket = value;
        if (key == "MARIADB_HOST") server.host = value;
        if (key == "MARIADB_PORT") server.port = value;
        if (key == "MARIADB_USER") server.user = value;
        if (key == "MARIADB_PASSWORD") server.password = value;
        if (key == "MARIADB_ADMIN_USER") server.admin_user = value;
        if (key == "MARIADB_ADMIN_PASSWORD") server.admin_password = value;
        if (key == "MARIADB_DATABASE") server.database = value;
    }
    return server;
}

namespace {

struct MysqlCloser {
    // mysql_close also releases the handle that mysql_init allocated, so the owner frees it on
    // both the success path and the throwing path.
    void operator()(MYSQL* mysql) const { mysql_close(mysql); }
};

}  // namespace

namespace {

using MysqlOwner = std::unique_ptr<MYSQL, MysqlCloser>;

MysqlOwner ConnectAdmin(const MariadbServer& server) {
    // Over TCP on 127.0.0.1, as the Windows test programs (under Wine) reach the server
    // too: no client program and no unix socket needed.
    MysqlOwner mysql(mysql_init(nullptr));
    if (!mysql) throw std::runtime_error("mysql_init failed");
    mysql_options(mysql.get(), MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // std::stoul throws on a port that is not a number, for example an empty one when MARIADB_PORT
    // was absent from the state file.
    const unsigned port = static_cast<unsigned>(std::stoul(server.port));
    // No default database is chosen. CLIENT_MULTI_STATEMENTS lets one query carry several
    // statements separated by ';', which ExecuteMariadbAdmin and CreateMyisamCopy rely on.
    if (!mysql_real_connect(mysql.get(), server.host.c_str(), server.admin_user.c_str(),
                            server.admin_password.c_str(), nullptr, port, nullptr,
                            CLIENT_MULTI_STATEMENTS))
        throw std::runtime_error(std::string("mariadb admin connect: ") + mysql_error(mysql.get()));
    return mysql;
}

}  // namespace

void ExecuteMariadbAdmin(const MariadbServer& server, const std::string& sql) {
    const MysqlOwner mysql = ConnectAdmin(server);
    // Every statement's result read, so that a failing one later in the text is seen.
    int status = mysql_query(mysql.get(), sql.c_str());
    // mysql_next_result returns 0 while another result follows, -1 when all are read and a
    // positive value when a later statement failed. Each result is stored and freed before the
    // next one is fetched.
    while (status == 0) {
        mysql_free_result(mysql_store_result(mysql.get()));
        status = mysql_next_result(mysql.get());
    }
    // Only a positive status is an error. -1 means every statement ran.
    if (status > 0)
        throw std::runtime_error(std::string("mariadb failed: ") + mysql_error(mysql.get()));
}

std::string QueryMariadbAdmin(const MariadbServer& server, const std::string& sql) {
    const MysqlOwner mysql = ConnectAdmin(server);
    if (mysql_query(mysql.get(), sql.c_str()) != 0)
        throw std::runtime_error(std::string("mariadb failed: ") + mysql_error(mysql.get()));
    const std::unique_ptr<MYSQL_RES, void (*)(MYSQL_RES*)> result(mysql_store_result(mysql.get()),
                                                                  mysql_free_result);
    // A statement with no result set, an empty result or a NULL first column all give "".
    MYSQL_ROW row = result ? mysql_fetch_row(result.get()) : nullptr;
    return row && row[0] ? row[0] : "";
}

SourceValues ReaderValues(const MariadbServer& server) {
    SourceValues values;
    values.section = "db_0";
    values.database = server.database;
    values.hostname = server.host;
    values.password = server.password;
    values.username = server.user;
    values.port = server.port;
    return values;
}

namespace {

std::string LockGrants(const MariadbServer& server, const std::string& name,
                       const std::string& verb) {
    std::string sql;
    // One statement is built per host form of the account. For name "m1" and verb "grant", each
    // gives "grant lock tables on m1.* to 'user'@'host';". A revoke uses "from" instead of "to".
    for (const char* host : {"127.0.0.1", "localhost"})
        sql += verb + " lock tables on " + name + ".* " + (verb == "grant" ? "to" : "from") + " '" +
               server.user + "'@'" + host + "';";
    return sql;
}

}  // namespace

void CreateMyisamCopy(const MariadbServer& server, const std::string& name, bool may_lock) {
    std::string sql =
        "drop database if exists " + name + "; create database " + name + " character set utf8mb4;";
    // Each table is created like the original, switched to MyISAM and then filled. The copy
    // therefore keeps the original's column definitions and indexes but not its engine.
    for (const char* table : {"statusesconf", "version", "users", "clients", "typesconf",
                              "fieldsconf", "hardware", "repairs"}) {
        const std::string to = name + "." + table;
        const std::string from = server.database + "." + table;
        sql += "create table " + to + " like " + from + "; alter table " + to +
               " engine = MyISAM; insert into " + to + " select * from " + from + ";";
    }
    // The grants go into the same SQL text, so a failure in any statement throws from the one
    // ExecuteMariadbAdmin call.
    if (may_lock) sql += LockGrants(server, name, "grant");
    ExecuteMariadbAdmin(server, sql);
}

void DropMyisamCopy(const MariadbServer& server, const std::string& name) {
    // A right that was never granted cannot be revoked: the revoke is left out then.
    const std::string granted = QueryMariadbAdmin(
        server, "select count(*) from mysql.db where db = '" + name + "' and user = '" +
                    server.user + "' and Lock_tables_priv = 'Y'");
    // count(*) comes back as text. Any value other than "0" means a row with the right exists, so
    // the revokes are put before the drop.
    ExecuteMariadbAdmin(server, (granted != "0" ? LockGrants(server, name, "revoke") : "") +
                                    "drop database if exists " + name + ";");
}

}  // namespace fixora::test
