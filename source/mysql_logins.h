#pragma once

#include <string>

namespace fixora {

// The login methods that never send the password itself, or send it only inside TLS that
// is up (the program's own caching_sha2_password and sha256_password, when they answer the
// server: own_logins). A server that asks for any other (mysql_clear_password, dialog,
// mysql_old_password) is refused before the password leaves. Joined by separator.
inline std::string AllowedLoginNames(bool own_logins, const std::string& separator) {
    if (!own_logins) return "mysql_native_password" + separator + "client_ed25519";
    return "mysql_native_password" + separator + "caching_sha2_password" + separator +
           "client_ed25519" + separator + "sha256_password";
}

}  // namespace fixora
