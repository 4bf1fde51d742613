/*
 * Turns a failed MySQL connect into a DatabaseError whose text says what the operator should
 * check, and in which config.ini section. FailConnectOf first looks for a login that one of the
 * program's own plugins stopped (ConnectHistory.refused). If it finds one, FailWithoutTls builds
 * the TLS advice; otherwise the advice is chosen by the library's error code, and a method barred
 * by the restricted login list goes to FailMethodRefused. FailConnectLate tells a server that
 * never sent its greeting from one that stalled during login. Every public path throws, and all of
 * them read the handle's last error and the greeting's capabilities, which the library keeps after
 * a failed connect.
 */
#include "mysql_connect_errors.h"

#include <errmsg.h>
#include <mysql.h>

#include <charconv>
#include <string_view>

#include "errors.h"
#include "mysql_logins.h"
#include "setting_name.h"

namespace fixora {
namespace {

// Server error codes, compared with mysql_errno next to the library's CR_ codes; 1044 and 1049
// also come back from selecting the database after the connect.
constexpr unsigned int kDatabaseAccessDenied = 1044;  // ER_DBACCESS_DENIED_ERROR
constexpr unsigned int kAccessDenied = 1045;          // ER_ACCESS_DENIED_ERROR
constexpr unsigned int kUnknownDatabase = 1049;       // ER_BAD_DB_ERROR

// The library's text followed by its code, as "text (1045)"; Advise nests this inside its own
// parentheses.
std::string LibraryError(MYSQL* mysql) {
    return std::string(mysql_error(mysql)) + " (" + std::to_string(mysql_errno(mysql)) + ")";
}

// What the operator should check, then the library's own text and code.
[[noreturn]] void Advise(MYSQL* mysql, const std::string& what) {
    throw DatabaseError(what + " (" + LibraryError(mysql) + ")");
}

// What the server's greeting offered (CLIENT_SSL, CLIENT_PLUGIN_AUTH); the library keeps it
// after a failed connect too, and 0 means that no greeting came.
unsigned long Offered(MYSQL* mysql) {
    unsigned long capabilities = 0;
    // capabilities starts at 0, so a handle that never got a greeting yields 0, which
    // FailConnectLate relies on.
    mariadb_get_infov(mysql, MARIADB_CONNECTION_SERVER_CAPABILITIES, &capabilities);
    return capabilities;
}

std::string PortOf(const ConnectPlace& place) {
    // Port 0 means the library's default, so the advice shows MYSQL_PORT rather than 0.
    return std::to_string(place.port != 0 ? place.port : MYSQL_PORT);
}

std::string InSection(const ConnectPlace& place) {
    // Begins with a space because it is appended right after the key names.
    return " w sekcji " + place.section + " pliku config.ini";
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// MySQL 8.4 ships mysql_native_password disabled, and 9.0 has it no more; MariaDB keeps it.
bool WithoutNativeLogins(std::string_view version) {
    // Any version naming MariaDB keeps the native method, whatever its number.
    if (version.find("MariaDB") != std::string_view::npos) return false;
    int major = 0;
    int minor = 0;
    const char* end = version.data() + version.size();
    // Traces: "8.4.3" gives major 8 and '.', then minor 4, so true; "8.0.36" gives false; "9.0.1"
    // gives true; "8" or an empty version gives false, because nothing or no '.' follows the
    // major.
    auto [after_major, major_error] = std::from_chars(version.data(), end, major);
    if (major_error != std::errc() || after_major == end || *after_major != '.') return false;
    // A minor that fails to parse stays 0, so "8." counts as 8.0.
    std::from_chars(after_major + 1, end, minor);
    return major > 8 || (major == 8 && minor >= 4);
}

// A login that a plugin of the program stopped before the password would leave without TLS.
[[noreturn]] void FailWithoutTls(MYSQL* mysql, const ConnectPlace& place,
                                 const ConnectHistory& history) {
    // The LoginAttempt of the attempt that a plugin stopped, copied there by
    // MysqlConnection::Open.
    const LoginAttempt& refused = history.refused;
    const std::string server = "Serwer MySQL " + Quoted(place.host);
    const std::string user = Quoted(place.user);
    // full_login means caching_sha2_password did not find the user's hash cached; otherwise the
    // stopped method is named.
    std::string message =
        refused.full_login
            ? server + " nie ma w pamięci skrótu hasła użytkownika " + user +
                  " (metoda caching_sha2_password) i żąda pełnego logowania, które wysyła "
                  "hasło; bez TLS hasła nie wysłano. Serwer zapomina te skróty przy każdym "
                  "restarcie i po FLUSH PRIVILEGES. "
            : server + " żąda od użytkownika " + user + " logowania metodą " +
                  refused.refused_method + ", która wysyła hasło; bez TLS hasła nie wysłano. ";
    // Read from the handle of the last attempt, then compared with what earlier attempts of this
    // connect saw.
    const bool offers_tls_now = Offered(mysql) & CLIENT_SSL;
    // TLS that vanished between two attempts is checked first and wins over the other
    // explanations, since it points at tampering rather than configuration.
    if (history.tls_offered_earlier && !offers_tls_now) {
        message +=
            "Przy pierwszym połączeniu serwer oferował TLS, a przy ponownym już nie: ktoś mógł "
            "ingerować w połączenie. Nie łącz się, dopóki administrator sieci i serwera tego nie "
            "sprawdzi";
    } else if (history.tls_refused) {
        message +=
            "Serwer oferuje TLS w wersji, której biblioteka klienta nie przyjmuje (np. tylko "
            "TLS 1.0): włącz na serwerze MySQL TLS 1.2 lub nowszy";
    } else {
        message += "Serwer nie oferuje TLS: włącz TLS na serwerze MySQL";
        // With no version known, WithoutNativeLogins returns false, so the native method is still
        // suggested.
        if (!WithoutNativeLogins(refused.server_version))
            message += " albo nadaj użytkownikowi " + user + " metodę mysql_native_password";
        // Only a full login can be avoided by caching the hash on the server.
        if (refused.full_login) {
            message +=
                ". Do tego czasu pomaga zalogowanie się tym użytkownikiem raz na samym "
                "komputerze serwera (np. programem mysql): serwer zapamięta wtedy skrót do "
                "następnego restartu";
        }
    }
    // The library's text would speak of an old protocol: the refusal is the program's own.
    throw DatabaseError(message);
}

// Reached for CR_PLUGIN_NOT_ALLOWED: the server asked for a method outside the list set with
// MARIADB_OPT_RESTRICTED_AUTH.
[[noreturn]] void FailMethodRefused(MYSQL* mysql, const ConnectPlace& place,
                                    const ConnectHistory& history) {
    const std::string user = Quoted(place.user);
    // The library's own text names the method from a buffer it has reused by then.
    const unsigned long offered = Offered(mysql);
    // A server without login methods asks for no other than the old scramble.
    if (!(offered & CLIENT_PLUGIN_AUTH)) {
        throw DatabaseError("Serwer MySQL " + Quoted(place.host) +
                            " żąda hasła w starym formacie sprzed MySQL 4.1 "
                            "(mysql_old_password), które łatwo złamać; hasła nie "
                            "wysłano. Ustaw użytkownikowi " +
                            user + " hasło na nowo, w formacie mysql_native_password");
    }
    // The allowed names depend on own_logins, the same rule that built the restricted list for the
    // handle.
    const std::string refused = "Serwer MySQL " + Quoted(place.host) +
                                " żąda logowania metodą, która może wysłać hasło bez "
                                "zabezpieczenia; hasła nie wysłano. Dozwolone metody: " +
                                AllowedLoginNames(history.own_logins, ", ");
    // own_logins is false when OwnLoginPlugins found the library's own plugins, so only
    // mysql_native_password is left to suggest.
    if (!history.own_logins) {
        throw DatabaseError(refused +
                            ". Biblioteka klienta MySQL ma wbudowane własne metody "
                            "caching_sha2_password i sha256_password, które mogą wysłać hasło "
                            "bez zabezpieczenia, więc program ich nie używa: nadaj "
                            "użytkownikowi " +
                            user + " metodę mysql_native_password");
    }
    // With the program's plugins, sha256_password still needs TLS, hence the note.
    throw DatabaseError(refused + " (sha256_password tylko przez TLS); nadaj użytkownikowi " +
                        user + " jedną z nich");
}

}  // namespace

// Also called after mysql_select_db fails with 1049 or 1044, so those cases share the same advice.
void FailConnectOf(MYSQL* mysql, const ConnectPlace& place, const ConnectHistory& history) {
    const std::string port = PortOf(place);
    const std::string in_section = InSection(place);
    const std::string user = Quoted(place.user);
    const std::string database = Quoted(place.database);
    const unsigned int code = mysql_errno(mysql);
    // A plugin's refusal surfaces as 2049, or as a TLS error when the retry with TLS failed;
    // either way the TLS advice replaces the code-based one.
    if (!history.refused.refused_method.empty() &&
        (code == kLoginNeedsTls || code == CR_SSL_CONNECTION_ERROR))
        FailWithoutTls(mysql, place, history);
    switch (code) {
        // Every branch calls a [[noreturn]] function or throws, so the cases need no break.
        case CR_PLUGIN_NOT_ALLOWED:
            FailMethodRefused(mysql, place, history);
        case CR_CONNECTION_ERROR:
        case CR_CONN_HOST_ERROR:
            Advise(mysql, "Nie można połączyć się z serwerem MySQL " + Quoted(place.host) +
                              " na porcie " + port + ": sprawdź, czy klucze hostname i port" +
                              in_section +
                              " to właściwy adres i port serwera MySQL, czy serwer działa i "
                              "czy przyjmuje połączenia z tego komputera (zapora sieciowa)");
        case CR_UNKNOWN_HOST:
            Advise(mysql, "Nie znaleziono komputera " + Quoted(place.host) + ": sprawdź " +
                              SettingName("hostname", place.section) +
                              " (nazwa albo adres IP serwera MySQL)");
        case kAccessDenied:
            Advise(mysql, "Serwer MySQL " + Quoted(place.host) + " nie przyjął użytkownika " +
                              user + " z tym hasłem: sprawdź klucze username i password" +
                              in_section +
                              ". Jeśli są właściwe, użytkownik może nie mieć prawa łączenia się "
                              "z tego komputera: poproś administratora serwera MySQL o dostęp "
                              "dla niego z adresu tego komputera");
        case kUnknownDatabase:
            Advise(mysql, "Na serwerze MySQL " + Quoted(place.host) + " nie ma bazy " + database +
                              ": sprawdź " + SettingName("database", place.section));
        case kDatabaseAccessDenied:
            Advise(mysql, "Użytkownik " + user + " nie ma dostępu do bazy " + database +
                              " na serwerze MySQL " + Quoted(place.host) +
                              ": sprawdź klucze database i username" + in_section +
                              ". Jeśli są właściwe, poproś administratora serwera MySQL o prawo "
                              "SELECT do tej bazy dla tego użytkownika");
        // During a connect, a lost server most often means a non-MySQL service answered on that
        // port.
        case CR_SERVER_LOST:
            Advise(mysql, "Serwer " + Quoted(place.host) + " zerwał połączenie na porcie " + port +
                              " podczas nawiązywania połączenia lub logowania. Najczęstsza "
                              "przyczyna: " +
                              SettingName("port", place.section) +
                              " wskazuje port innej usługi niż serwer MySQL; sprawdź go. Inne "
                              "możliwe: zapora sieciowa przerywa połączenia do tego portu albo "
                              "serwer wymaga TLS, którego nie udało się nawiązać");
        // Codes without advice keep the library's text and code.
        default:
            throw DatabaseError("Nie można połączyć się z serwerem MySQL " + Quoted(place.host) +
                                ": " + LibraryError(mysql));
    }
}

// Called once the connect's deadline has passed; seconds is the connect timeout, e.g. 10 gives "w
// ciągu 10 s".
void FailConnectLate(MYSQL* mysql, const ConnectPlace& place, unsigned int seconds) {
    const std::string within = "w ciągu " + std::to_string(seconds) + " s";
    // Zero capabilities: the TCP connection was accepted but no MySQL greeting arrived.
    if (Offered(mysql) == 0) {
        Advise(mysql, "Serwer " + Quoted(place.host) + " przyjął połączenie na porcie " +
                          PortOf(place) + ", ale " + within +
                          " nie przysłał powitania serwera MySQL. Najczęstsza przyczyna: " +
                          SettingName("port", place.section) +
                          " wskazuje port innej usługi niż serwer MySQL; sprawdź go. Może też "
                          "serwer MySQL jest zawieszony albo przeciążony");
    }
    // A greeting came, so the stall happened during the login.
    Advise(mysql, "Serwer MySQL " + Quoted(place.host) + " nie odpowiedział " + within +
                      " podczas logowania: sprawdź, czy nie jest przeciążony, i spróbuj ponownie "
                      "za chwilę");
}

}  // namespace fixora
