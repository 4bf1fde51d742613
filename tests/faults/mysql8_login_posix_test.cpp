// The MySQL 8 login tests that need POSIX: the client library told through its
// environment to load its own caching_sha2_password before the program registers its own.
#include <gtest/gtest.h>

#include <string>

#include "mysql8_login_test.h"

namespace fixora {
namespace {

// The library's own plugin would then answer the server, and could send the password
// without TLS: the program notices that its own did not take, and refuses the method.
TEST_F(Mysql8LoginTest, LibraryOwnPluginIsNeverUsed) {
    const Mysql8StandIn stand_in(server_.port, Options(Mysql8User::CachedSha2, false));
    const faults::RunResult run =
        Run(Through(stand_in), 60, "env LIBMYSQL_PLUGINS=caching_sha2_password");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("Dozwolone metody: mysql_native_password, client_ed25519. Biblioteka "
                           "klienta MySQL ma wbudowane własne metody caching_sha2_password i "
                           "sha256_password, które mogą wysłać hasło bez zabezpieczenia, więc "
                           "program ich nie używa: nadaj użytkownikowi \"druv_reader\" metodę "
                           "mysql_native_password\n"),
              std::string::npos)
        << run.err;
    // Refused at the greeting: no login packet at all.
    for (const auto& packets : stand_in.LoginPackets()) EXPECT_TRUE(packets.empty());
    ExpectPasswordNowhere(run, server_.password);
    ExpectWorkingFolderAsBefore();
}

}  // namespace
}  // namespace fixora
