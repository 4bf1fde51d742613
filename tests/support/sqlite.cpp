/*
 * Creates SQLite fixture databases by running the concatenated SQL of fixture files. It also
 * repeats the window's connect step on such a database: open and bind through Source under section
 * db_0, and in ConnectSqlite also fill the status table.
 */
#include "sqlite.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

#include "files.h"
#include "fixtures.h"
#include "status_mapping.h"

namespace fixora::test {

void ExecuteSqlite(const std::string& path, const std::string& sql) {
    // The open allocates a handle even when it fails; it is owned before the check.
    sqlite3* handle = nullptr;
    // sqlite3_open can leave a handle even when it fails, so the handle is owned right after the
    // call and closed on every path.
    const int rc = sqlite3_open(path.c_str(), &handle);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(handle, sqlite3_close);
    char* message = nullptr;
    // When the open failed, its code becomes the result and no SQL is run.
    const int exec_rc =
        rc == SQLITE_OK ? sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &message) : rc;
    // The exec's own message comes first. Otherwise the handle's message is used, or a fixed text
    // when no handle was allocated.
    const std::string error = message ? message : (db ? sqlite3_errmsg(db.get()) : "open failed");
    sqlite3_free(message);
    if (exec_rc != SQLITE_OK) throw std::runtime_error("SQLite fixture failed: " + error);
}

void CreateSqliteDatabase(const std::string& path, const std::vector<std::string>& fixtures) {
    std::string sql;
    // Files are joined in the given order, so a later fixture may use tables that an earlier one
    // created.
    for (const std::string& fixture : fixtures) sql += ReadFile(FixturePath(fixture));
    ExecuteSqlite(path, sql);
}

void OpenSqlite(Source& source, const std::string& folder, const std::string& dbfile) {
    SourceValues values;
    // As the window's connect, which always reads from a section.
    values.section = "db_0";
    values.folder = folder;
    values.dbfile = dbfile;
    source.OpenSource(Engine::SQLite, values);
    source.BindSource(Engine::SQLite);
}

void ConnectSqlite(Source& source, StatusTable& statuses, const std::string& folder,
                   const std::string& dbfile) {
    OpenSqlite(source, folder, dbfile);
    PopulateStatusGrid(source, statuses);
}

}  // namespace fixora::test
