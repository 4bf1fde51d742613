#pragma once

#include <cstdint>
#include <string>

#include "mysql_auth.h"

typedef struct st_mysql MYSQL;

namespace fixora {

// Where a MySQL connect went: the values of the config.ini section it came from.
struct ConnectPlace {
    std::string host;
    std::uint32_t port = 0;  // 0: the library's default
    std::string section;
    std::string user;
    std::string database;
};

// What the connect's attempts showed beyond the library's last error.
struct ConnectHistory {
    // The attempt whose login a plugin of the program stopped (refused_method set), if any.
    LoginAttempt refused;
    // An earlier greeting of this connect offered TLS.
    bool tls_offered_earlier = false;
    // The library refused the TLS that the server offered (an old server's TLS 1.0).
    bool tls_refused = false;
    // The program's own caching_sha2_password and sha256_password answer the server.
    bool own_logins = true;
};

// The connect or the database's selection failed: what happened, what to check and where,
// then the library's own text and code.
[[noreturn]] void FailConnectOf(MYSQL* mysql, const ConnectPlace& place,
                                const ConnectHistory& history);
// The connect's deadline of seconds passed: for a server that never greeted, what that
// most likely means.
[[noreturn]] void FailConnectLate(MYSQL* mysql, const ConnectPlace& place, unsigned int seconds);

}  // namespace fixora
