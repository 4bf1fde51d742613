// The MySQL fault tests that need POSIX: a unix socket of the test's own.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "commands.h"
#include "expected_run.h"
#include "fixtures.h"
#include "mysql_fault_test.h"

namespace fixora {
namespace {

using faults::MysqlSection;
using faults::ReaderSection;
using test::TempDir;

// A unix socket listener of the test that records whether a client came.
class SocketDecoy {
  public:
    explicit SocketDecoy(const std::string& path)
        : path_(path), fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd_ < 0 || path.size() >= sizeof address.sun_path)
            throw std::runtime_error("cannot set up a unix socket");
        path.copy(address.sun_path, path.size());
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 8) != 0)
            throw std::runtime_error("cannot listen on " + path);
    }
    ~SocketDecoy() {
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    SocketDecoy(const SocketDecoy&) = delete;
    SocketDecoy& operator=(const SocketDecoy&) = delete;

    bool Contacted() const {
        pollfd waiting{fd_, POLLIN, 0};
        return ::poll(&waiting, 1, 0) == 1;
    }

  private:
    std::string path_;
    int fd_;
};
// hostname=localhost with a port: the server on that port over TCP, never the unix socket
// that the client library takes by default for localhost (MYSQL_UNIX_PORT points it at a
// decoy of the test).
TEST_F(MysqlFaultTest, LocalhostConnectsToThePortOverTcp) {
    TempDir sockets;
    const SocketDecoy decoy(sockets / "decoy.sock");
    MysqlSection section = ReaderSection(server_);
    section.hostname = "localhost";
    const faults::RunResult run =
        Run(section, 40, "env MYSQL_UNIX_PORT=" + test::Quote(sockets / "decoy.sock"));
    EXPECT_FALSE(decoy.Contacted()) << "the unix socket was used";
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.lines(), test::CompleteLog("db_0", "Serwer", "MySQL",
                                             std::filesystem::canonical(work_.path()).string()));
    EXPECT_TRUE(test::WithExportMoment(test::ReadFile(work_ / kImportFileName)) ==
                test::ExpectedImport("druv_fixture.expected.xml"));
}

}  // namespace
}  // namespace fixora
