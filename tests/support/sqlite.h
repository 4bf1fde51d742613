#pragma once

#include <string>
#include <vector>

#include "source.h"
#include "status_table.h"

namespace fixora::test {

// Runs the SQL files (fixture names) into a new SQLite database at path.
void CreateSqliteDatabase(const std::string& path, const std::vector<std::string>& fixtures);
void ExecuteSqlite(const std::string& path, const std::string& sql);

// An SQLite database opened and bound as the connect step does, without the grid.
void OpenSqlite(Source& source, const std::string& folder, const std::string& dbfile = "druv.db");

// The connect step on an SQLite DRUV database: open, bind, fill the status table.
void ConnectSqlite(Source& source, StatusTable& statuses, const std::string& folder,
                   const std::string& dbfile = "druv.db");

}  // namespace fixora::test
