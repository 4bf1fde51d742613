#pragma once

#include <string>

#include "sqlite.h"

// The SQLite fault tests' databases that each platform makes its own way
// (sqlite_faults_posix_test.cpp, sqlite_faults_windows_test.cpp).
namespace fixora {

inline void FullDatabase(const std::string& path) {
    test::CreateSqliteDatabase(path, {"druv_schema.sql", "druv_fixture.sql"});
}

// A save that DRUV did not finish: a writer killed in the middle of a transaction large
// enough to reach the file, its undo left in druv.db-journal.
void HotJournalDatabase(const std::string& path);

// A WAL database as DRUV leaves it when it is not running after a crash: the data in
// druv.db-wal, its index in druv.db-shm. Made by a child that writes and ends without
// closing the database, so nothing is checkpointed (on Windows, without fork, by a
// connection that closes without its checkpoint and so leaves both files as they are).
void CrashedWalDatabase(const std::string& path);

}  // namespace fixora
