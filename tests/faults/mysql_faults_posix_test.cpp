// The MySQL fault tests that need POSIX: a unix socket of the test's own.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "commands.h"
#include "complete_export.h"
#include "expected_run.h"
#include "fixtures.h"
#include "loopback_peers.h"
#include "loopback_socket.h"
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
    EXPECT_TRUE(test::CompleteExport(run, std::filesystem::canonical(work_.path()).string(), "db_0",
                                     "Serwer", "MySQL"));
}

// POSIX only: after a failed TLS handshake the library's Schannel code queries the context's
// stream sizes (QueryContextAttributes, SECPKG_ATTR_STREAM_SIZES) all the same, and Wine 8's
// secur32 dereferences the missing session there; so Windows asks for TLS only when the
// login needs it (mysql_tls_windows.cpp).
// A server that offers TLS and then fails the TLS handshake (as an old server's TLS 1.0
// does against today's libraries); a second connection finds it without TLS, and refuses
// the login.
class TlsRefusingServer {
  public:
    TlsRefusingServer() : listener_(true) {
        thread_ = std::thread([this] { Serve(); });
    }
    ~TlsRefusingServer() { Join(); }
    TlsRefusingServer(const TlsRefusingServer&) = delete;
    TlsRefusingServer& operator=(const TlsRefusingServer&) = delete;

    const std::string& port() const { return listener_.port(); }
    // What the client sent on each connection, once the conversation is over.
    std::vector<std::string> Join() {
        if (thread_.joinable()) thread_.join();
        return connections_;
    }

  private:
    // Reads until the client is silent for timeout_ms or hangs up.
    static std::string ReadAll(faults::Socket client, int timeout_ms) {
        std::string got;
        char buffer[4096];
        while (faults::Readable(client, timeout_ms)) {
            const long size = faults::Receive(client, buffer, sizeof buffer);
            if (size <= 0) break;
            got.append(buffer, static_cast<std::size_t>(size));
        }
        return got;
    }

    void Serve() {
        for (const faults::Offer offer : {faults::Offer::Tls, faults::Offer::Plain}) {
            const faults::Socket client =
                listener_.Accept(offer == faults::Offer::Tls ? 20000 : 5000);
            if (!faults::Valid(client)) return;
            const std::string greeting = faults::Greeting(offer);
            faults::Send(client, greeting.data(), greeting.size());
            connections_.push_back(ReadAll(client, 1000));
            // A TLS alert (protocol version) for the TLS request, a refusal for the login.
            const std::string answer =
                offer == faults::Offer::Tls
                    ? std::string("\x15\x03\x01\x00\x02\x02\x46", 7)
                    : std::string("\x16\x00\x00\x02\xff\x15\x04#28000Access denied", 26);
            faults::Send(client, answer.data(), answer.size());
            connections_.back() += ReadAll(client, 1000);
            faults::CloseSocket(client);
        }
    }

    faults::LoopbackPort listener_;
    std::vector<std::string> connections_;
    std::thread thread_;
};

TEST_F(MysqlFaultTest, TlsThatFailsConnectsAgainWithout) {
    TlsRefusingServer fake;
    MysqlSection section = ReaderSection(server_);
    section.hostname = "127.0.0.1";
    section.port = fake.port();
    const faults::RunResult run = Run(section, 40);
    const std::vector<std::string> connections = fake.Join();
    ASSERT_EQ(connections.size(), 2u) << run.err;
    // The first asks for TLS: a 32-byte packet whose client flags hold CLIENT_SSL (0x0800),
    // then the TLS handshake; nothing of the login.
    ASSERT_GE(connections[0].size(), 36u);
    EXPECT_EQ(connections[0].substr(0, 4), std::string("\x20\x00\x00\x01", 4));
    EXPECT_TRUE(connections[0][5] & 0x08) << "no TLS asked for";
    EXPECT_EQ(connections[0].find(section.username), std::string::npos);
    // The second logs in without TLS.
    EXPECT_NE(connections[1].find(section.username), std::string::npos);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("nie przyjął użytkownika \"" + section.username +
                           "\" z tym hasłem: sprawdź klucze username i password w sekcji db_0"),
              std::string::npos)
        << run.err;
    ExpectPasswordNowhere(run, section.password);
    ExpectWorkingFolderAsBefore();
}

}  // namespace
}  // namespace fixora
