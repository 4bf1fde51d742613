// The SQLite fault tests' databases on Windows, without fork: the killed writer's save
// skips; the WAL database is left by a connection that closes without its checkpoint.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "fault_support.h"
#include "files.h"
#include "fixtures.h"
#include "sqlite_faults.h"

namespace fixora {

void HotJournalDatabase(const std::string&) {
    FIXORA_POSIX_ONLY("a folder the operator may not write needs another user");
}

void CrashedWalDatabase(const std::string& path) {
    const std::string sql = "PRAGMA journal_mode=WAL;" +
                            test::ReadFile(test::FixturePath("druv_schema.sql")) +
                            test::ReadFile(test::FixturePath("druv_fixture.sql"));
    sqlite3* db = nullptr;
    const bool written =
        sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    ASSERT_TRUE(written);
    ASSERT_TRUE(std::filesystem::exists(path + "-wal") && std::filesystem::exists(path + "-shm"));
}

}  // namespace fixora
