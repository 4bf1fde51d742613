#pragma once

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "tests/support/test_support.h"

namespace fixora::faults {

// The private server whose state file the variable names.
inline test::MariadbServer LoadServer(const char* variable) {
    const char* state = std::getenv(variable);
    if (!state) throw std::runtime_error(std::string(variable) + " is not set: run the tests through ctest");
    const char* shared = std::getenv("FIXORA_MARIADB_STATE");
    const std::string previous = shared ? shared : "";
    ::setenv("FIXORA_MARIADB_STATE", state, 1);
    test::MariadbServer server = test::LoadMariadbServer();
    ::setenv("FIXORA_MARIADB_STATE", previous.c_str(), 1);
    return server;
}

struct MysqlSection {
    std::string database, hostname, port, username, password;
};

inline MysqlSection ReaderSection(const test::MariadbServer& server) {
    return {server.database, server.host, server.port, server.user, server.password};
}

// One MySQL section db_0 "Serwer: DATABASE".
inline std::string MysqlConfig(const MysqlSection& s) {
    return "[db_0]\r\ndescription=Serwer\r\ndatabase=" + s.database + "\r\nengine=MySQL\r\nhostname=" + s.hostname +
           "\r\nport=" + s.port + "\r\nusername=" + s.username + "\r\npassword=" + s.password + "\r\n";
}

}  // namespace fixora::faults
