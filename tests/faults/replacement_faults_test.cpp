// The import file replaced against every interruption: a signal in the middle of an
// export, a second export with the same process number into the same folder, a
// power cut right after the run (the file must be on the disk before it takes the
// name), and a temporary file that another program swaps.
// What counts: the earlier import file byte for byte as it was until a complete one
// takes its place, and no temporary file left in the working folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <stdexcept>

#include "commands.h"
#include "errors.h"
#include "expected_run.h"
#include "export_run.h"
#include "fault_support.h"
#include "files.h"
#include "fixtures.h"
#include "sqlite.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

using faults::RunOptions;
using test::TempDir;

const std::string kEarlierImport = "an earlier import file\r\n";

// The headless runner with its standard output in a pipe of one page, filled so far
// that the runner blocks on its log line after "Dane poczatkowe...": the import file
// is open and the export is under way, for as long as the test wants, on any machine.
class BlockedExport {
  public:
    explicit BlockedExport(const std::string& command) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        out_ = ends[0];
        if (::fcntl(ends[1], F_SETPIPE_SZ, 4096) != 4096)
            throw std::runtime_error("cannot size the pipe");
        std::size_t logged = 0;
        for (const std::string& line : test::ConnectLog("db_0", "Sklep", "SQLite"))
            logged += line.size() + 1;
        logged += std::string("Dane poczatkowe...\n").size();
        const std::string filler(4096 - logged, '#');
        if (::write(ends[1], filler.data(), filler.size()) != static_cast<ssize_t>(filler.size())) {
            throw std::runtime_error("cannot fill the pipe");
        }
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            // A signal ignored by whatever started the tests (nohup, a CI runner) stays
            // ignored in the runner, as it must: the cases are those of signals at their
            // default.
            for (const int signal : {SIGHUP, SIGINT, SIGTERM, SIGPIPE, SIGQUIT, SIGALRM, SIGUSR1,
                                     SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU}) {
                std::signal(signal, SIG_DFL);
            }
            ::dup2(ends[1], STDOUT_FILENO);
            ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ends[1]);
        filler_size_ = filler.size();
    }
    ~BlockedExport() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }
    BlockedExport(const BlockedExport&) = delete;
    BlockedExport& operator=(const BlockedExport&) = delete;

    // True once the pipe is full: the runner has created the import file and can get
    // no further than its next log line.
    bool WaitUntilBlocked() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            int queued = 0;
            if (::ioctl(out_, FIONREAD, &queued) == 0 && queued == 4096) return true;
            if (::waitpid(pid_, nullptr, WNOHANG) != 0) return false;
            ::usleep(20 * 1000);
        }
        return false;
    }
    void Signal(int signal) { ::kill(pid_, signal); }
    pid_t Pid() const { return pid_; }
    // The reader goes away: the blocked write fails with SIGPIPE, as under `| head`.
    void CloseOutput() {
        ::close(out_);
        out_ = -1;
    }
    // Reads everything up to the end of the output and waits for the runner; the raw status.
    int Finish(std::string* out = nullptr) {
        std::string text;
        char buffer[4096];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (out_ >= 0 && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{out_, POLLIN, 0};
            if (::poll(&ready, 1, 1000) <= 0) continue;
            const ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        int status = -1;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        if (out) *out = text.substr(std::min(text.size(), filler_size_));
        return status;
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::size_t filler_size_ = 0;
};

class ReplacementFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::CreateSqliteDatabase(druv_ / "druv.db", {"druv_schema.sql", "druv_fixture.sql"});
        test::WriteFile(druv_ / "config.ini", faults::SqliteConfig("druv.db"));
        test::WriteFile(work_ / kImportFileName, kEarlierImport);
    }

    std::string Command(const std::string& wrapper = "") {
        RunOptions options{work_.path()};
        options.wrapper = wrapper;
        return faults::HeadlessCommand(druv_.path(), faults::kSqliteEntry, options);
    }

    std::string Complete() { return test::ExpectedImport("druv_fixture.expected.xml"); }
    std::string Written() {
        return test::WithExportMoment(test::ReadFile(work_ / kImportFileName));
    }

    TempDir druv_;
    TempDir work_;
};

struct Interruption {
    const char* name;
    int signal;
    bool reader_goes_away;  // SIGPIPE from the log's reader, not from kill
};

void PrintTo(const Interruption& c, std::ostream* os) { *os << c.name; }

class InterruptionTest : public ReplacementFaultTest,
                         public ::testing::WithParamInterface<Interruption> {};

TEST_P(InterruptionTest, LeavesNoTemporaryFileAndTheEarlierFileAsItWas) {
    BlockedExport run(Command());
    ASSERT_TRUE(run.WaitUntilBlocked());
    if (GetParam().reader_goes_away) {
        run.CloseOutput();
    } else {
        run.Signal(GetParam().signal);
    }
    const int status = run.Finish();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << status;
    EXPECT_EQ(work_.List(), std::vector<std::string>{kImportFileName});
    EXPECT_EQ(test::ReadFile(work_ / kImportFileName), kEarlierImport);
}

INSTANTIATE_TEST_SUITE_P(Faults, InterruptionTest,
                         ::testing::Values(Interruption{"Sigterm", SIGTERM, false},
                                           Interruption{"Sigint", SIGINT, false},
                                           Interruption{"Sighup", SIGHUP, false},
                                           Interruption{"Sigpipe", SIGPIPE, false},
                                           Interruption{"LogReaderGoesAway", SIGPIPE, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The runner as on a file system without files that have no name (vfat on a USB
// stick, a network share): its temporary file has a name from the start.
std::string WithoutTmpfile() { return test::Quote(FIXORA_WITHOUT_TMPFILE); }

struct NamedInterruption {
    const char* name;
    int signal;
    bool reader_goes_away;  // SIGPIPE from the log's reader, not from kill
    bool ignored;           // the runner ignores it: the export goes on to the end
};

void PrintTo(const NamedInterruption& c, std::ostream* os) { *os << c.name; }

class NamedInterruptionTest : public ReplacementFaultTest,
                              public ::testing::WithParamInterface<NamedInterruption> {
  protected:
    void SetUp() override {
        ReplacementFaultTest::SetUp();
        // SIGQUIT and SIGXCPU dump a core by default, into the runner's working folder.
        rlimit core{};
        ::getrlimit(RLIMIT_CORE, &core);
        core.rlim_cur = 0;
        ::setrlimit(RLIMIT_CORE, &core);
    }
};

TEST_P(NamedInterruptionTest, EndsWithNoTemporaryFile) {
    BlockedExport run(Command(WithoutTmpfile()));
    ASSERT_TRUE(run.WaitUntilBlocked());
    ASSERT_EQ(work_.List().size(), 2u) << "the temporary file has a name from the start";
    if (GetParam().reader_goes_away) {
        run.CloseOutput();
    } else {
        run.Signal(GetParam().signal);
    }
    std::string out;
    const int status = run.Finish(&out);
    if (GetParam().ignored) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << out;
        EXPECT_TRUE(Written() == Complete());
    } else {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << status;
        EXPECT_EQ(test::ReadFile(work_ / kImportFileName), kEarlierImport);
    }
    EXPECT_EQ(work_.List(), std::vector<std::string>{kImportFileName});
}

INSTANTIATE_TEST_SUITE_P(
    Faults, NamedInterruptionTest,
    ::testing::Values(NamedInterruption{"Sigterm", SIGTERM, false, false},
                      NamedInterruption{"Sigint", SIGINT, false, false},
                      NamedInterruption{"Sighup", SIGHUP, false, false},
                      NamedInterruption{"Sigpipe", SIGPIPE, false, false},
                      NamedInterruption{"LogReaderGoesAway", SIGPIPE, true, false},
                      NamedInterruption{"Sigquit", SIGQUIT, false, false},
                      NamedInterruption{"Sigalrm", SIGALRM, false, false},
                      NamedInterruption{"Sigusr1", SIGUSR1, false, false},
                      NamedInterruption{"Sigusr2", SIGUSR2, false, false},
                      NamedInterruption{"Sigvtalrm", SIGVTALRM, false, false},
                      NamedInterruption{"Sigprof", SIGPROF, false, false},
                      NamedInterruption{"Sigxcpu", SIGXCPU, false, false},
                      // A file-size limit must end in the logged file error instead.
                      NamedInterruption{"SigxfszIgnored", SIGXFSZ, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Customers' names, phones and addresses: only the owner may read the temporary file
// while the export writes it, on either path; the complete file gets the earlier
// file's bits, or those of a new file under the umask.
struct ModeCase {
    const char* name;
    bool without_tmpfile;
    mode_t earlier;  // 0: no earlier import file
    mode_t umask;
    mode_t complete;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class TemporaryModeTest : public ReplacementFaultTest,
                          public ::testing::WithParamInterface<ModeCase> {
  protected:
    // The bits of the file that the runner has open in the working folder, under any
    // name or none.
    mode_t OpenFileMode(pid_t pid) {
        const std::string folder = std::filesystem::canonical(work_.path()).string() + "/";
        const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
        for (const auto& fd : std::filesystem::directory_iterator(fds)) {
            std::error_code error;
            const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
            if (error || target.rfind(folder, 0) != 0) continue;
            struct stat info {};
            if (::stat(fd.path().c_str(), &info) == 0) return info.st_mode & 07777;
        }
        ADD_FAILURE() << "the runner has no file open in " << folder;
        return 0;
    }
};

TEST_P(TemporaryModeTest, PrivateUntilComplete) {
    const ModeCase& c = GetParam();
    const std::string path = work_ / kImportFileName;
    if (c.earlier == 0) {
        ASSERT_EQ(::unlink(path.c_str()), 0);
    } else {
        ASSERT_EQ(::chmod(path.c_str(), c.earlier), 0);
    }
    const mode_t umask = ::umask(c.umask);  // the runner's, through fork
    BlockedExport run(Command(c.without_tmpfile ? WithoutTmpfile() : ""));
    ::umask(umask);
    ASSERT_TRUE(run.WaitUntilBlocked());
    EXPECT_EQ(work_.List().size(), (c.earlier == 0 ? 0u : 1u) + (c.without_tmpfile ? 1u : 0u));
    EXPECT_EQ(OpenFileMode(run.Pid()), 0600u);

    std::string out;
    const int status = run.Finish(&out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << out;
    EXPECT_TRUE(Written() == Complete());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.complete);
    EXPECT_EQ(work_.List(), std::vector<std::string>{kImportFileName});
}

INSTANTIATE_TEST_SUITE_P(Faults, TemporaryModeTest,
                         ::testing::Values(ModeCase{"NamedEarlier0640", true, 0640, 022, 0640},
                                           ModeCase{"NamedEarlier0666", true, 0666, 077, 0666},
                                           ModeCase{"NamedNewUmask022", true, 0, 022, 0644},
                                           ModeCase{"NamedNewUmask027", true, 0, 027, 0640},
                                           ModeCase{"UnnamedEarlier0604", false, 0604, 022, 0604},
                                           ModeCase{"UnnamedNewUmask027", false, 0, 027, 0640}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two exports into one shared folder from processes with the same number (two
// containers, two computers on one network share): each must end with its own
// complete file in place, never with the other's unfinished one.
TEST_F(ReplacementFaultTest, TwoExportsWithTheSameProcessNumber) {
    FIXORA_ROOT_ONLY("processes with the same number (unshare --pid)");
    const std::string same_number = "unshare --pid --fork";
    BlockedExport first(Command(same_number));
    ASSERT_TRUE(first.WaitUntilBlocked());
    BlockedExport second(Command(same_number));
    ASSERT_TRUE(second.WaitUntilBlocked());

    std::string out;
    const int first_status = first.Finish(&out);
    EXPECT_TRUE(WIFEXITED(first_status) && WEXITSTATUS(first_status) == 0) << first_status << out;
    EXPECT_TRUE(Written() == Complete()) << "the first export reported success for this file";
    EXPECT_EQ(work_.List(), std::vector<std::string>{kImportFileName});

    const int second_status = second.Finish(&out);
    EXPECT_TRUE(WIFEXITED(second_status) && WEXITSTATUS(second_status) == 0)
        << second_status << out;
    EXPECT_TRUE(Written() == Complete());
    EXPECT_EQ(work_.List(), std::vector<std::string>{kImportFileName});
}

// The new file's bytes reach stable storage before it takes the import file's name,
// so that a power cut never leaves an empty file under the name of a good one.
TEST_F(ReplacementFaultTest, FileIsOnTheDiskBeforeItTakesTheName) {
    TempDir trace;
    const std::string log = trace / "calls";
    const faults::RunResult run = [&] {
        faults::RunResult result;
        result.status = test::RunCommand(
            Command("strace -f -qq -y -e trace=fsync,fdatasync,rename,renameat,renameat2 -o " +
                    test::Quote(log)),
            &result.out, &result.err);
        return result;
    }();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Written() == Complete());

    const std::string calls = test::ReadFile(log);
    const std::string cwd = std::filesystem::canonical(work_.path()).string();
    const std::size_t rename = calls.find(cwd + "/" + kImportFileName + "\"");
    ASSERT_NE(rename, std::string::npos) << calls;
    // An fsync of a file in the working folder (the new file under any name, or none).
    const std::string before = calls.substr(0, rename);
    bool synced = false;
    for (const char* call : {"fsync(", "fdatasync("}) {
        for (std::size_t at = before.find(call); at != std::string::npos;
             at = before.find(call, at + 1)) {
            const std::size_t end = before.find('\n', at);
            const std::string line = before.substr(at, end - at);
            if (line.find("<" + cwd + "/") != std::string::npos &&
                line.find(") = 0") != std::string::npos) {
                synced = true;
            }
        }
    }
    EXPECT_TRUE(synced) << calls;
}

}  // namespace
}  // namespace fixora
