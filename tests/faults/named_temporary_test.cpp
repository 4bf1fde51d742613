// The temporary file of a replacement where it has a name from the start (systems
// without files that have no name): an interruption removes it on the way out, and a
// file that another program puts under its name is neither renamed nor removed.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

#include "errors.h"
#include "export_run.h"
#include "file_replacement.h"
#include "files.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

using test::TempDir;

const std::string kEarlierImport = "an earlier import file\r\n";

struct Interruption {
    const char* name;
    int signal;
};

void PrintTo(const Interruption& c, std::ostream* os) { *os << c.name; }

// Where the system gives no file without a name, the temporary file has one from the
// start: every signal that ends the program by default removes it on the way out.
class NamedTemporaryTest : public ::testing::TestWithParam<Interruption> {};

TEST_P(NamedTemporaryTest, SignalRemovesTheTemporaryFile) {
    TempDir work;
    const std::string path = work / kImportFileName;
    test::WriteFile(path, kEarlierImport);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGQUIT, SIGXCPU and SIGXFSZ dump a core by default: none into the test's folder.
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        // A signal ignored by whatever started the tests stays ignored (as it must), and
        // the child would wait for ever: the case is that of a signal at its default.
        std::signal(GetParam().signal, SIG_DFL);
        FileReplacement file(path, FileReplacement::Temporary::Named);
        file.Write("<import>\r\n", 10);
        const bool named = std::filesystem::exists(file.TemporaryPath());
        if (::write(ready[1], named ? "y" : "n", 1) != 1) ::_exit(3);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char named = 0;
    ASSERT_EQ(::read(ready[0], &named, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(named, 'y');
    ::kill(child, GetParam().signal);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << status;
    EXPECT_EQ(work.List(), std::vector<std::string>{kImportFileName});
    EXPECT_EQ(test::ReadFile(path), kEarlierImport);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, NamedTemporaryTest,
    ::testing::Values(Interruption{"Sigterm", SIGTERM}, Interruption{"Sigint", SIGINT},
                      Interruption{"Sighup", SIGHUP}, Interruption{"Sigpipe", SIGPIPE},
                      Interruption{"Sigquit", SIGQUIT}, Interruption{"Sigalrm", SIGALRM},
                      Interruption{"Sigusr1", SIGUSR1}, Interruption{"Sigusr2", SIGUSR2},
                      Interruption{"Sigvtalrm", SIGVTALRM}, Interruption{"Sigprof", SIGPROF},
                      Interruption{"Sigxcpu", SIGXCPU}, Interruption{"Sigxfsz", SIGXFSZ}),
    [](const auto& info) { return std::string(info.param.name); });

// Another program puts a file of its own under the temporary name: it is neither
// renamed into place nor removed, and the earlier import file stays.
TEST(SwappedTemporaryTest, IsNeitherRenamedNorRemoved) {
    TempDir work;
    const std::string path = work / kImportFileName;
    test::WriteFile(path, kEarlierImport);
    const std::string intruder = "another program's file\r\n";
    std::string temporary;
    {
        FileReplacement file(path, FileReplacement::Temporary::Named);
        file.Write("<import>\r\n", 10);
        temporary = file.TemporaryPath();
        test::WriteFile(work / "other", intruder);
        ASSERT_EQ(std::rename((work / "other").c_str(), temporary.c_str()), 0);
        EXPECT_THROW(file.Commit(), FileError);
    }
    EXPECT_EQ(test::ReadFile(path), kEarlierImport);
    EXPECT_EQ(test::ReadFile(temporary), intruder);
}

}  // namespace
}  // namespace fixora
