// The runner started directly with CreateProcessW; locks seen by LockFileEx; the
// writer is a connection of the test process itself.
#include <sqlite3.h>
#include <windows.h>

#include <stdexcept>

#include "commands.h"
#include "fault_support.h"
#include "files.h"

namespace fixora::faults {

std::optional<std::string> PosixOnly(const std::string& what) { return "POSIX only: " + what; }

std::optional<std::string> RootOnly(const std::string& what) { return PosixOnly(what); }

std::optional<std::string> CannotRunAsNobody() { return PosixOnly("another user"); }

RunResult RunHeadless(const std::string& folder, const std::optional<std::string>& entry,
                      const RunOptions& options) {
    if (options.as_nobody || options.file_size_limit_kib > 0)
        throw std::logic_error("another user and ulimit are POSIX only");
    test::Program runner{FIXORA_HEADLESS, {folder}, options.cwd};
    if (entry) runner.args.push_back(*entry);
    runner.timeout_seconds = options.timeout_seconds;
    return test::Run(runner);
}

void OpenToEveryone(const std::string&, bool) {}

bool NoProcessLocks(const std::string& path) {
    const HANDLE file = CreateFileW(test::NativePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return true;
    // Every byte, SQLite's lock bytes at 1 GiB included; a lock of any handle refuses it.
    OVERLAPPED whole{};
    const bool free = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                                 MAXDWORD, MAXDWORD, &whole);
    if (free) UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!free && error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING)
        throw std::runtime_error("lock probe failed (" + std::to_string(error) + ")");
    return free;
}

SqliteWriter::SqliteWriter(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK ||
        sqlite3_exec(db_, "BEGIN EXCLUSIVE; INSERT INTO users VALUES (98, 'DRUV', 1, 1);", nullptr,
                     nullptr, nullptr) != SQLITE_OK) {
        const std::string error = db_ ? sqlite3_errmsg(db_) : "open failed";
        Finish();
        throw std::runtime_error("the writer never took its lock: " + error);
    }
}

void SqliteWriter::Finish() {
    // Closed with the transaction open: it is rolled back and the lock released.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

}  // namespace fixora::faults
