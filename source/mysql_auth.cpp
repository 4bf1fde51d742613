// The program's own client plugins of the two SHA-256 login methods of MySQL 5.6 and
// later. The library's own ones would send the password without TLS: in the clear when
// TLS was asked for and not offered, or encrypted under any RSA key the server hands
// over. These ask the library whether TLS is up before anything derived from the password
// leaves, and stop the login otherwise.
#include "mysql_auth.h"

#include <errmsg.h>
#include <mysql.h>
// Needs mysql.h first; its <ma_compress.h> is the program's own (connector/ma_compress.h).
#include <mysql/client_plugin.h>

#include <cstdarg>
#include <cstring>
#include <mutex>
#include <string_view>

#include "sha256.h"

namespace fixora {
namespace {

constexpr const char* kAttemptKey = "fixora_login_attempt";
constexpr std::size_t kNonceSize = 20;
// caching_sha2_password's answers to the scramble.
constexpr unsigned char kFastLoginDone = 3;
constexpr unsigned char kFullLoginNeeded = 4;

LoginAttempt* AttemptOf(MYSQL* mysql) {
    void* attempt = nullptr;
    if (mysql_get_optionv(mysql, MARIADB_OPT_USERDATA, const_cast<char*>(kAttemptKey), &attempt) !=
        0)
        return nullptr;
    return static_cast<LoginAttempt*>(attempt);
}

// The server's challenge: 20 bytes, with or without the NUL that ends it in the greeting
// and in a switch request.
bool ReadNonce(MYSQL_PLUGIN_VIO* vio, std::string& nonce, int& failure) {
    unsigned char* packet = nullptr;
    const int size = vio->read_packet(vio, &packet);
    if (size < 0) {
        failure = CR_ERROR;  // the library has the error, or a switch to another method
        return false;
    }
    if (size != static_cast<int>(kNonceSize) &&
        !(size == static_cast<int>(kNonceSize) + 1 && packet[kNonceSize] == 0)) {
        failure = CR_SERVER_HANDSHAKE_ERR;
        return false;
    }
    nonce.assign(reinterpret_cast<const char*>(packet), kNonceSize);
    return true;
}

const char* PasswordOf(MYSQL* mysql) { return mysql->passwd ? mysql->passwd : ""; }

// TLS is up on this connection, or the library puts it up before this packet: the first
// one, the answer to the greeting, goes out inside TLS whenever TLS was asked for and the
// greeting offered it, and a failed TLS handshake fails the connect before it.
bool InsideTls(MYSQL* mysql, const LoginAttempt* attempt) {
    if (mysql_get_ssl_cipher(mysql) != nullptr) return true;
    // Asked for and offered, yet not up: no packet has gone out yet.
    unsigned long offered = 0;
    mariadb_get_infov(mysql, MARIADB_CONNECTION_SERVER_CAPABILITIES, &offered);
    return attempt && attempt->tls_asked && (offered & CLIENT_SSL);
}

int Refuse(MYSQL* mysql, const char* method, bool full_login) {
    if (LoginAttempt* attempt = AttemptOf(mysql)) {
        attempt->refused_method = method;
        attempt->full_login = full_login;
    }
    return static_cast<int>(kLoginNeedsTls);
}

void NoteServer(MYSQL* mysql) {
    if (LoginAttempt* attempt = AttemptOf(mysql)) {
        const char* version = mysql_get_server_info(mysql);
        attempt->server_version = version ? version : "";
    }
}

// The opening both methods share: the server noted, its challenge read, and an empty
// password answered at once with an empty packet. False when the login ends there, with
// its result.
bool BeginLogin(MYSQL_PLUGIN_VIO* vio, MYSQL* mysql, std::string& nonce, int& result) {
    NoteServer(mysql);
    result = CR_ERROR;
    if (!ReadNonce(vio, nonce, result)) return false;
    if (*PasswordOf(mysql)) return true;
    result = vio->write_packet(vio, nullptr, 0) == 0 ? CR_OK : CR_ERROR;
    return false;
}

bool SendPasswordItself(MYSQL_PLUGIN_VIO* vio, const char* password) {
    return vio->write_packet(vio, reinterpret_cast<const unsigned char*>(password),
                             static_cast<int>(std::strlen(password)) + 1) == 0;
}

// caching_sha2_password: the scramble SHA256(p) XOR SHA256(SHA256(SHA256(p)), nonce), which
// the server checks against the hash it holds since the user's last full login; without
// it, the full login sends the password itself, here only inside TLS.
int CachingSha2Login(MYSQL_PLUGIN_VIO* vio, MYSQL* mysql) noexcept {
    try {
        std::string nonce;
        int result = CR_ERROR;
        if (!BeginLogin(vio, mysql, nonce, result)) return result;
        const std::string_view password = PasswordOf(mysql);
        const Sha256Digest once = Sha256({password});
        const std::string_view once_bytes(reinterpret_cast<const char*>(once.data()), once.size());
        const Sha256Digest twice = Sha256({once_bytes});
        const Sha256Digest salted = Sha256(
            {std::string_view(reinterpret_cast<const char*>(twice.data()), twice.size()), nonce});
        Sha256Digest scramble{};
        for (std::size_t i = 0; i < scramble.size(); ++i)
            scramble[i] = static_cast<std::uint8_t>(once[i] ^ salted[i]);
        if (vio->write_packet(vio, scramble.data(), static_cast<int>(scramble.size())) != 0)
            return CR_ERROR;
        unsigned char* answer = nullptr;
        const int size = vio->read_packet(vio, &answer);
        if (size < 0) return CR_ERROR;
        if (size == 1 && answer[0] == kFastLoginDone) return CR_OK;  // the OK packet follows
        // A server that takes the scramble as it stands answers with its OK packet.
        if (size > 0 && answer[0] == 0) return CR_OK_HANDSHAKE_COMPLETE;
        if (size != 1 || answer[0] != kFullLoginNeeded) return CR_SERVER_HANDSHAKE_ERR;
        if (mysql_get_ssl_cipher(mysql) == nullptr)
            return Refuse(mysql, "caching_sha2_password", true);
        return SendPasswordItself(vio, password.data()) ? CR_OK : CR_ERROR;
    } catch (...) {
        return CR_UNKNOWN_ERROR;
    }
}

// sha256_password: the password itself, so only inside TLS; never under the server's key.
int Sha256Login(MYSQL_PLUGIN_VIO* vio, MYSQL* mysql) noexcept {
    try {
        std::string nonce;
        int result = CR_ERROR;
        if (!BeginLogin(vio, mysql, nonce, result)) return result;
        const char* password = PasswordOf(mysql);
        if (!InsideTls(mysql, AttemptOf(mysql))) return Refuse(mysql, "sha256_password", false);
        return SendPasswordItself(vio, password) ? CR_OK : CR_ERROR;
    } catch (...) {
        return CR_UNKNOWN_ERROR;
    }
}

int NothingToSetUp(char*, size_t, int, va_list) { return 0; }

st_mysql_client_plugin_AUTHENTICATION caching_sha2_plugin = {
    MYSQL_CLIENT_AUTHENTICATION_PLUGIN,
    MYSQL_CLIENT_AUTHENTICATION_PLUGIN_INTERFACE_VERSION,
    "caching_sha2_password",
    "Fixora Online eksport z DRUV",
    "caching_sha2_password; the full login only inside TLS",
    {1, 0, 0},
    "Proprietary",
    nullptr,
    NothingToSetUp,
    nullptr,
    nullptr,
    CachingSha2Login};

st_mysql_client_plugin_AUTHENTICATION sha256_plugin = {
    MYSQL_CLIENT_AUTHENTICATION_PLUGIN,
    MYSQL_CLIENT_AUTHENTICATION_PLUGIN_INTERFACE_VERSION,
    "sha256_password",
    "Fixora Online eksport z DRUV",
    "sha256_password, only inside TLS",
    {1, 0, 0},
    "Proprietary",
    nullptr,
    NothingToSetUp,
    nullptr,
    nullptr,
    Sha256Login};

bool Register(MYSQL* mysql, st_mysql_client_plugin_AUTHENTICATION& plugin) {
    auto* own = reinterpret_cast<st_mysql_client_plugin*>(&plugin);
    // A plugin of that name that the library has already is kept, and returned or refused;
    // only our own pointer back means ours answers the server.
    return mysql_client_register_plugin(mysql, own) == own &&
           mysql_client_find_plugin(mysql, plugin.name, MYSQL_CLIENT_AUTHENTICATION_PLUGIN) == own;
}

}  // namespace

bool OwnLoginPlugins(MYSQL* mysql) {
    static std::once_flag once;
    static bool registered = false;
    std::call_once(once, [mysql] {
        const bool caching = Register(mysql, caching_sha2_plugin);
        const bool sha256 = Register(mysql, sha256_plugin);
        registered = caching && sha256;
    });
    return registered;
}

void WatchLogin(MYSQL* mysql, LoginAttempt* attempt) {
    mysql_optionsv(mysql, MARIADB_OPT_USERDATA, const_cast<char*>(kAttemptKey),
                   static_cast<void*>(attempt));
}

}  // namespace fixora
