#pragma once

// The fixture of the MySQL 8 login tests, shared by their platform halves
// (mysql8_login_test.cpp, mysql8_login_posix_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "expected_run.h"
#include "fixtures.h"
#include "mysql8_stand_in.h"
#include "mysql_fault_test.h"

namespace fixora {

using faults::Mysql8Options;
using faults::Mysql8StandIn;
using faults::Mysql8User;

inline constexpr const char* kRelayUser = "druv_relay";

class Mysql8LoginTest : public MysqlFaultTest {
  protected:
    void SetUp() override {
        MysqlFaultTest::SetUp();
        // The stand-in's own user on MariaDB, once it has played a login itself.
        faults::AdminConnection admin(server_);
        for (const char* host : {"127.0.0.1", "localhost"}) {
            const std::string user = std::string("'") + kRelayUser + "'@'" + host + "'";
            admin.Execute("CREATE USER IF NOT EXISTS " + user);
            admin.Execute("GRANT SELECT ON *.* TO " + user);
        }
    }

    faults::MysqlSection Through(const Mysql8StandIn& stand_in) const {
        faults::MysqlSection section = faults::ReaderSection(server_);
        section.hostname = "127.0.0.1";
        section.port = stand_in.port();
        return section;
    }

    Mysql8Options Options(Mysql8User user, bool tls, const std::string& version = "8.0.36") const {
        Mysql8Options options;
        options.user = user;
        options.tls = tls;
        options.version = version;
        options.password = server_.password;
        options.relay_user = kRelayUser;
        return options;
    }

    void ExpectExported(const faults::RunResult& run) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.lines(),
                  test::CompleteLog("db_0", "Serwer", "MySQL",
                                    std::filesystem::canonical(work_.path()).string()));
        EXPECT_TRUE(test::WithExportMoment(test::ReadFile(work_ / kImportFileName)) ==
                    test::ExpectedImport("druv_fixture.expected.xml"));
    }

    // The password never crossed the wire outside TLS.
    void ExpectPasswordOffTheWire(const Mysql8StandIn& stand_in) {
        for (const std::string& wire : stand_in.Wire())
            EXPECT_EQ(wire.find(server_.password), std::string::npos);
    }
};

}  // namespace fixora
