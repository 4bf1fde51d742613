#pragma once

#include <string>

typedef struct st_mysql MYSQL;

namespace fixora {

// One connect attempt as the program's own login plugins see it (mysql_auth.cpp).
struct LoginAttempt {
    // TLS was asked for on this handle.
    bool tls_asked = false;
    // Set by a plugin that stopped the login before the password would leave without TLS
    // up: the method, and for caching_sha2_password whether it was its full login (the
    // server did not hold the user's hash).
    std::string refused_method;
    bool full_login = false;
    // The server's version from its greeting, for the advice ("8.4.3").
    std::string server_version;
};

// The library's error of a login that a plugin stopped that way: CR_SECURE_AUTH, a
// login refused for safety, whose text takes no arguments.
inline constexpr unsigned int kLoginNeedsTls = 2049;

// Registers the program's caching_sha2_password and sha256_password with the client
// library, once for the program; mysql: a handle of the initialised library. False when
// the library already has its own by either name (built in, or loaded at its start through
// LIBMYSQL_PLUGINS): that one would answer the server, and the methods must stay refused.
bool OwnLoginPlugins(MYSQL* mysql);

// Where the plugins record what they did on this handle's connect; attempt outlives it.
void WatchLogin(MYSQL* mysql, LoginAttempt* attempt);

}  // namespace fixora
