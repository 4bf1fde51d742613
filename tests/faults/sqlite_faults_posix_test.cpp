// The SQLite fault tests' databases made with fork: a writer killed in the middle of its
// save, or one that ends without closing its database.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "fault_support.h"
#include "files.h"
#include "fixtures.h"
#include "sqlite.h"
#include "sqlite_faults.h"

namespace fixora {

void HotJournalDatabase(const std::string& path) {
    FIXORA_POSIX_ONLY("a folder the operator may not write needs another user");
    FullDatabase(path);
    test::ExecuteSqlite(path,
                        "create table filler (x TEXT); with recursive n(i) as (select 1 union all "
                        "select i + 1 from n where i < 4000) "
                        "insert into filler select printf('%.500c', 'x') from n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // A small cache, so that the change is written into druv.db before the commit.
        sqlite3_exec(db,
                     "PRAGMA journal_mode=DELETE; PRAGMA cache_size=10; BEGIN;"
                     "update filler set x = 'y' || x; update clients set sFName = 'X';",
                     nullptr, nullptr, nullptr);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(std::filesystem::exists(path + "-journal"));
}

void CrashedWalDatabase(const std::string& path) {
    const std::string sql = "PRAGMA journal_mode=WAL;" +
                            test::ReadFile(test::FixturePath("druv_schema.sql")) +
                            test::ReadFile(test::FixturePath("druv_fixture.sql"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        const bool written = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                             sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        ::_exit(written ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(std::filesystem::exists(path + "-wal") && std::filesystem::exists(path + "-shm"));
}

}  // namespace fixora
