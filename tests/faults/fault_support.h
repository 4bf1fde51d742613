#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"

namespace fixora::faults {

// Why this machine cannot give a test what it needs, or nothing when it can; each
// defined for its platform (fault_support_posix.cpp, fault_support_windows.cpp).
// What is POSIX by nature (other users, FIFOs and devices, signals, fork, ulimit, mount
// namespaces): Windows cannot.
std::optional<std::string> PosixOnly(const std::string& what);
// What only root may do (mount, unshare, chown), including RunOptions::as_nobody, which
// also needs setpriv. Windows has neither.
std::optional<std::string> RootOnly(const std::string& what);
std::optional<std::string> CannotRunAsNobody();

// Skips the rest of a test, with the reason, when there is one. A loop whose body
// returns, not an if: no else of the caller's can attach to it.
#define FIXORA_SKIP_IF(reason)                                                    \
    for (const std::optional<std::string> fixora_skip_ = (reason); fixora_skip_;) \
    GTEST_SKIP() << *fixora_skip_
#define FIXORA_POSIX_ONLY(what) FIXORA_SKIP_IF(::fixora::faults::PosixOnly(what))
#define FIXORA_ROOT_ONLY(what) FIXORA_SKIP_IF(::fixora::faults::RootOnly(what))
#define FIXORA_AS_NOBODY() FIXORA_SKIP_IF(::fixora::faults::CannotRunAsNobody())

// Why no XML checker (xmllint) is at hand, or nothing when it is.
std::optional<std::string> NoXmlChecker();
// The runner's arguments reach it as UTF-16 (Windows): an entry whose description is
// not UTF-8 is given as the window shows it, not as its bytes.
bool ArgumentsAreUtf16();

// What only POSIX has, made for a test that has skipped elsewhere (PosixOnly); each
// throws when it cannot be made.
void MakeFifo(const std::string& path);
void MakeSymlink(const std::string& target, const std::string& path);
void SetMode(const std::string& path, unsigned mode);
// Lets every user read the file (mode 0644) where there is one; nothing to do on Windows,
// where the tests have no other user.
void LetEveryoneRead(const std::string& path);

// A read-only file stops every user, root too (Windows' attribute); a POSIX file's mode
// stops only other users than root.
bool ReadOnlyFileStopsEveryUser();
// run under a file-size limit of kib KiB (setrlimit) for this whole process, which is why
// it holds only around run. POSIX only: throws elsewhere.
bool UnderFileSizeLimit(long kib, const std::function<bool()>& run);

// How the headless runner is started.
struct RunOptions {
    RunOptions(std::string working_folder) : cwd(std::move(working_folder)) {}
    std::string cwd;
    // Killed after this many seconds (0: never), so a runner that hangs fails the case.
    int timeout_seconds = 0;
    // POSIX only, the rest. As the unprivileged user 65534: file permissions do stop
    // it, unlike root.
    bool as_nobody = false;
    // A file-size limit in KiB (ulimit -f): a write beyond it fails like a full disk.
    long file_size_limit_kib = 0;
    // Put in front of the runner's command line (e.g. "prlimit --as=..."); Windows
    // runs the runner without it.
    std::string wrapper;
};

using RunResult = test::CommandResult;

// The shell command that starts headless-export FOLDER [ENTRY] as the operator would
// (POSIX only).
std::string HeadlessCommand(const std::string& folder, const std::optional<std::string>& entry,
                            const RunOptions& options);
RunResult RunHeadless(const std::string& folder, const std::optional<std::string>& entry,
                      const RunOptions& options);

// Lets the unprivileged user into a folder made by mkdtemp (mode 0700), and lets it
// write there when writable. Nothing to do on Windows, where the tests have no other user.
void OpenToEveryone(const std::string& path, bool writable = false);

// path with the system's separator in place of each '/'.
std::string Native(std::string path);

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
    ~SqliteWriter();
    // Gives up the write: the transaction is rolled back and the lock released.
    void Finish();
    SqliteWriter(const SqliteWriter&) = delete;
    SqliteWriter& operator=(const SqliteWriter&) = delete;

  private:
    // What holds the lock: an sqlite3 shell on POSIX (fault_support_posix.cpp), a
    // connection of this process on Windows (fault_support_windows.cpp).
    struct Holder;
    std::unique_ptr<Holder> holder_;
};

}  // namespace fixora::faults
