// The MySQL connect against Winsock as Microsoft documents it, not as Wine forgives:
// WSAPoll's allowed events, and a wait that a coarse timer ends a moment early. (A refused
// loopback connect fails inside connect itself under Wine, before any wait: WSAPoll's
// silence about a failed connect before Windows 10 version 2004 cannot be shown here.)
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "errors.h"
#include "loopback_peers.h"
#include "mariadb_server.h"
#include "source.h"
#include "winsock_stand_in.h"

namespace fixora {
namespace {

using faults::LoopbackPort;
using faults::TricklingServer;
using faults::WinsockStandIn;

struct WinsockCase {
    const char* name;
    WinsockStandIn stand_in;
    // The port to connect to: the server's, or one of the test's peers.
    std::function<std::string(const test::MariadbServer&, const LoopbackPort& closed,
                              const TricklingServer& trickling)>
        port;
    // Empty: the connect succeeds.
    const char* cause;
};

void PrintTo(const WinsockCase& c, std::ostream* os) { *os << c.name; }

class DocumentedWinsockTest : public ::testing::TestWithParam<WinsockCase> {};

TEST_P(DocumentedWinsockTest, ConnectsOrFailsAsOnWindows) {
    const test::MariadbServer server = test::LoadMariadbServer();
    const LoopbackPort closed(false);
    const TricklingServer trickling;
    SourceValues values = test::ReaderValues(server);
    values.port = GetParam().port(server, closed, trickling);
    const faults::ScopedWinsockStandIn stand_in(GetParam().stand_in);
    Source source;
    const std::string cause = GetParam().cause;
    if (cause.empty()) {
        EXPECT_NO_THROW(source.OpenSource(Engine::MySQL, values));
        return;
    }
    try {
        source.OpenSource(Engine::MySQL, values);
        ADD_FAILURE() << "connected";
    } catch (const DatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find(cause), std::string::npos) << error.what();
    }
}

std::string ServerPort(const test::MariadbServer& server, const LoopbackPort&,
                       const TricklingServer&) {
    return server.port;
}
std::string ClosedPort(const test::MariadbServer&, const LoopbackPort& closed,
                       const TricklingServer&) {
    return closed.port();
}
std::string TricklingPort(const test::MariadbServer&, const LoopbackPort&,
                          const TricklingServer& trickling) {
    return trickling.port();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DocumentedWinsockTest,
    ::testing::Values(WinsockCase{"ConnectsWithDocumentedPoll", WinsockStandIn::Documented,
                                  ServerPort, ""},
                      WinsockCase{"RefusedWithDocumentedPoll", WinsockStandIn::Documented,
                                  ClosedPort, "Can't connect"},
                      WinsockCase{"TricklingGreetingWokenEarly", WinsockStandIn::EarlyWakeup,
                                  TricklingPort, "w ciągu 10 s"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fixora
