// The runner started directly with CreateProcessW; locks seen by LockFileEx; the
// writer is a connection of the test process itself.
#include <sqlite3.h>
#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "commands.h"
#include "fault_support.h"
#include "files.h"
#include "mysql_fault_support.h"

namespace fixora::faults {

std::optional<std::string> PosixOnly(const std::string& what) { return "POSIX only: " + what; }

std::optional<std::string> RootOnly(const std::string& what) { return PosixOnly(what); }

std::optional<std::string> CannotRunAsNobody() { return PosixOnly("another user"); }

std::optional<std::string> NoXmlChecker() {
    return "no XML checker on Windows; the Linux run checks the same rules";
}

bool ArgumentsAreUtf16() { return true; }

// Never called: their tests skip first (PosixOnly).
void MakeFifo(const std::string&) { throw std::logic_error("FIFOs are POSIX only"); }
void MakeSymlink(const std::string&, const std::string&) {
    throw std::logic_error("symbolic links are made by POSIX tests only");
}
void SetMode(const std::string&, unsigned) { throw std::logic_error("file modes are POSIX only"); }

void LetEveryoneRead(const std::string&) {}

bool ReadOnlyFileStopsEveryUser() { return true; }

bool UnderFileSizeLimit(long, const std::function<bool()>&) {
    throw std::logic_error("a file-size limit is POSIX only");
}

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

ServerAddress AdminAddress(const test::MariadbServer& server) {
    return {server.host.c_str(), static_cast<unsigned>(std::stoul(server.port)), nullptr};
}

// A connection of this process: Windows' file locks hold against other processes as
// they do against other handles.
struct SqliteWriter::Holder {
    sqlite3* db = nullptr;
};

SqliteWriter::SqliteWriter(const std::string& path) : holder_(std::make_unique<Holder>()) {
    sqlite3*& db = holder_->db;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN EXCLUSIVE; INSERT INTO users VALUES (98, 'DRUV', 1, 1);", nullptr,
                     nullptr, nullptr) != SQLITE_OK) {
        const std::string error = db ? sqlite3_errmsg(db) : "open failed";
        Finish();
        throw std::runtime_error("the writer never took its lock: " + error);
    }
}

SqliteWriter::~SqliteWriter() { Finish(); }

void SqliteWriter::Finish() {
    // Closed with the transaction open: it is rolled back and the lock released.
    if (holder_->db) sqlite3_close(holder_->db);
    holder_->db = nullptr;
}

}  // namespace fixora::faults
