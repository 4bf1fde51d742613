#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"

namespace fixora::faults {

// How the headless runner is started.
struct RunOptions {
    RunOptions(std::string working_folder) : cwd(std::move(working_folder)) {}
    std::string cwd;
    // As the unprivileged user 65534: file permissions do stop it, unlike root.
    bool as_nobody = false;
    // A file-size limit in KiB (ulimit -f): a write beyond it fails like a full disk.
    long file_size_limit_kib = 0;
    // Put in front of the runner's command line (e.g. "timeout 30").
    std::string wrapper;
};

using RunResult = test::CommandResult;

// The shell command that starts headless-export FOLDER [ENTRY] as the operator would.
std::string HeadlessCommand(const std::string& folder, const std::optional<std::string>& entry,
                            const RunOptions& options);
RunResult RunHeadless(const std::string& folder, const std::optional<std::string>& entry,
                      const RunOptions& options);

// Lets the unprivileged user into a folder made by mkdtemp (mode 0700).
void OpenToEveryone(const std::string& path);

// A config.ini with one SQLite section db_0 "Sklep: druv.db" pointing at dbfile.
std::string SqliteConfig(const std::string& dbfile);
inline const std::string kSqliteEntry = "Sklep: druv.db";

// Name, size and a hash of the bytes of every file in a folder, so a test can tell
// that nothing changed.
std::vector<std::string> Snapshot(const std::string& folder);

// True when no other process holds any lock on the file: a writer could start now.
// Asked from a child process, so the locks of this test process count too.
bool NoProcessLocks(const std::string& path);

// Another process writing to an SQLite database: holds an exclusive lock (a write
// transaction that is being committed) until destroyed.
class SqliteWriter {
  public:
    explicit SqliteWriter(const std::string& path);
    ~SqliteWriter() { Finish(); }
    // Gives up the write: the transaction is rolled back and the lock released.
    void Finish();
    SqliteWriter(const SqliteWriter&) = delete;
    SqliteWriter& operator=(const SqliteWriter&) = delete;

  private:
    std::FILE* shell_ = nullptr;
};

}  // namespace fixora::faults
