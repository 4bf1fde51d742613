// The runner started through bash, as another user or under limits; locks seen by fcntl.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "commands.h"
#include "export_run.h"
#include "fault_support.h"
#include "files.h"
#include "mysql_fault_support.h"
#include "temporary_folder.h"

namespace fixora::faults {
namespace {

// A copy of the runner in a folder every user may enter: the build folder may lie
// where the unprivileged user cannot reach (a clone under /root).
const std::string& Runner() {
    // These statics are made once, on the first call, and the folder lasts until the process
    // exits. Every HeadlessCommand of the test binary therefore starts the same copy.
    static test::TempDir folder;
    static const std::string path = [] {
        OpenToEveryone(folder.path());
        const std::string copy = folder / "headless-export";
        // copy_file throws if the copy already exists, but the static initializer runs only once.
        // The following chmod lets user 65534 execute the copy.
        std::filesystem::copy_file(FIXORA_HEADLESS, copy);
        ::chmod(copy.c_str(), 0755);
        return copy;
    }();
    return path;
}

// An executable of that name in PATH, as bash would find it.
bool InPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        // An empty PATH entry stands for the current folder, as in bash. For PATH "/usr/bin::/bin"
        // this checks /usr/bin/name, then ./name, then /bin/name. With PATH unset, only ./name is
        // checked.
        if (::access(((folder.empty() ? "." : folder) + "/" + name).c_str(), X_OK) == 0)
            return true;
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

}  // namespace

// Always nothing here, so every POSIX-only test runs.
std::optional<std::string> PosixOnly(const std::string&) { return std::nullopt; }

std::optional<std::string> RootOnly(const std::string& what) {
    // Checks the effective uid, which is what file permission checks use.
    if (::geteuid() == 0) return std::nullopt;
    return "needs root: " + what;
}

std::optional<std::string> NoXmlChecker() { return std::nullopt; }

bool ArgumentsAreUtf16() { return false; }

void MakeFifo(const std::string& path) {
    if (::mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed: " + path);
}

void MakeSymlink(const std::string& target, const std::string& path) {
    if (::symlink(target.c_str(), path.c_str()) != 0)
        throw std::runtime_error("symlink failed: " + path);
}

void SetMode(const std::string& path, unsigned mode) {
    if (::chmod(path.c_str(), mode) != 0) throw std::runtime_error("chmod failed: " + path);
}

void LetEveryoneRead(const std::string& path) { ::chmod(path.c_str(), 0644); }

bool ReadOnlyFileStopsEveryUser() { return false; }

bool UnderFileSizeLimit(long kib, const std::function<bool()>& run) {
    // By default SIGXFSZ kills a process that writes past the limit. Ignoring it makes the write
    // fail with EFBIG instead, so the test process lives on and sees the error.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    // Only the soft limit changes, and the hard limit stays as it was. For example, 1024 KiB gives
    // 1048576 bytes.
    limited.rlim_cur = static_cast<rlim_t>(kib) * 1024;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    // Lifted again however run ends.
    struct Restore {
        const rlimit& previous;
        // Runs when run returns or throws, so the limit never outlives the call.
        ~Restore() { ::setrlimit(RLIMIT_FSIZE, &previous); }
    } restore{previous};
    return run();
}

std::optional<std::string> CannotRunAsNobody() {
    // Root is checked first, so a user who is not root hears that reason even when setpriv is also
    // missing.
    if (auto why = RootOnly("another user, whom file modes stop (setpriv --reuid)")) return why;
    if (!InPath("setpriv")) return "needs setpriv (util-linux) in PATH: another user";
    return std::nullopt;
}

std::string HeadlessCommand(const std::string& folder, const std::optional<std::string>& entry,
                            const RunOptions& options) {
    // Each step is joined by &&, so a failed cd or ulimit stops the runner from starting at all.
    std::string inner = "cd " + test::Quote(options.cwd) + " && ";
    if (options.file_size_limit_kib > 0)
        inner += "ulimit -f " + std::to_string(options.file_size_limit_kib) + " && ";
    // exec makes each following command replace the shell, so the status of the runner (or of
    // timeout) is what bash reports.
    inner += "exec ";
    if (options.timeout_seconds > 0)
        inner += "timeout -s KILL " + std::to_string(options.timeout_seconds) + " ";
    // An empty wrapper leaves only a space, which bash ignores.
    inner += options.wrapper + " ";
    // setpriv comes after timeout and the wrapper, so those still run as root and only what
    // setpriv starts runs as 65534.
    if (options.as_nobody) inner += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    // The offscreen Qt platform lets the runner start without a display.
    inner += "env QT_QPA_PLATFORM=offscreen " + test::Quote(Runner()) + " " + test::Quote(folder);
    if (entry) inner += " " + test::Quote(*entry);
    // bash: its ulimit -f counts KiB.
    return "bash -c " + test::Quote(inner);
}

RunResult RunHeadless(const std::string& folder, const std::optional<std::string>& entry,
                      const RunOptions& options) {
    return test::Run(HeadlessCommand(folder, entry, options));
}

void OpenToEveryone(const std::string& path, bool writable) {
    // Unlike LetEveryoneRead, a failed chmod throws.
    if (::chmod(path.c_str(), writable ? 0777 : 0755) != 0)
        throw std::runtime_error("chmod failed: " + path);
}

bool NoProcessLocks(const std::string& path) {
    // fcntl locks belong to processes, and F_GETLK does not report the caller's own locks. A child
    // therefore sees the locks of this test process as well.
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        // A missing or unreadable file counts as having no locks.
        if (fd < 0) ::_exit(0);
        // A write lock over the whole file, SQLite's lock bytes at 1 GiB included.
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = 0;
        // A length of 0 reaches to the end of the file and beyond.
        probe.l_len = 0;
        // _exit skips the parent's atexit handlers and stdio buffers that the child inherited.
        // Status 2 is reserved for a failed probe.
        if (::fcntl(fd, F_GETLK, &probe) != 0) ::_exit(2);
        ::_exit(probe.l_type == F_UNLCK ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Status 1 means some other process holds a conflicting lock.
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 2)
        throw std::runtime_error("lock probe failed");
    return WEXITSTATUS(status) == 0;
}

struct SqliteWriter::Holder {
    // The popen stream to sqlite3's stdin. It is null once Finish has run.
    std::FILE* shell = nullptr;
};

ServerAddress AdminAddress(const test::MariadbServer& server) {
    // Gives port 0 and the server's socket path, where the Windows half gives a host and a port.
    return {"localhost", 0, server.socket.c_str()};
}

SqliteWriter::SqliteWriter(const std::string& path) : holder_(std::make_unique<Holder>()) {
    // With exec, the shell becomes sqlite3, so pclose waits for sqlite3 itself. -bail stops at the
    // first error.
    holder_->shell =
        ::popen(("exec sqlite3 -bail " + test::Quote(path) + " >/dev/null 2>&1").c_str(), "w");
    if (!holder_->shell) throw std::runtime_error("cannot start sqlite3");
    // No COMMIT is sent, so the transaction and its exclusive lock stay open while stdin does.
    std::fputs("BEGIN EXCLUSIVE;\nINSERT INTO users VALUES (98, 'DRUV', 1, 1);\n", holder_->shell);
    // The popen stream is buffered, so without this flush sqlite3 might not see the statements
    // yet.
    std::fflush(holder_->shell);
    // Ready once its lock shows; the transaction stays open until stdin closes.
    for (int i = 0; i < 500 && NoProcessLocks(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The loop above waits up to 500 × 20 ms = 10 s. If no lock shows even then, the pipe is
    // closed before throwing.
    if (NoProcessLocks(path)) {
        ::pclose(holder_->shell);
        throw std::runtime_error("the writer never took its lock");
    }
}

SqliteWriter::~SqliteWriter() { Finish(); }

void SqliteWriter::Finish() {
    // End of input: sqlite3 exits and its unfinished transaction is rolled back.
    if (holder_->shell) ::pclose(holder_->shell);
    // Reset to null, so a second Finish, or the destructor after Finish, does nothing.
    holder_->shell = nullptr;
}

}  // namespace fixora::faults
