#include "mysql_connection.h"

#include <errmsg.h>
#include <mysql.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "errors.h"
#include "mysql_auth.h"
#include "mysql_connect_errors.h"
#include "mysql_logins.h"
#include "mysql_tls.h"
#include "socket_wait.h"

namespace fixora {
namespace {

// A server that does not answer must not freeze the window for minutes. The library's
// read and write timeouts count from the last byte, so a long export that streams goes on.
constexpr unsigned int kConnectTimeoutS = 10;
constexpr unsigned int kReadWriteTimeoutS = 30;
// A table that another session holds locked (DRUV saving, a backup) ends the query after
// this wait instead of the server's default of a year; well below the read timeout.
constexpr unsigned int kLockWaitS = 5;
constexpr unsigned int kLockWaitTimeout = 1205;        // ER_LOCK_WAIT_TIMEOUT
constexpr unsigned int kUnknownSystemVariable = 1193;  // ER_UNKNOWN_SYSTEM_VARIABLE
constexpr unsigned int kDatabaseAccessDenied = 1044;   // ER_DBACCESS_DENIED_ERROR
constexpr unsigned int kUnknownDatabase = 1049;        // ER_BAD_DB_ERROR

using Clock = std::chrono::steady_clock;

// The server or the network ended the session: gone (2006), lost (2013), or closed by
// MySQL 8.0.24 and later for idleness, which it tells with ER_CLIENT_INTERACTION_TIMEOUT.
constexpr unsigned int kClosedForIdleness = 4031;
bool IsDroppedConnection(unsigned int code) {
    return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == kClosedForIdleness;
}

// Runs one step of the client library's non-blocking API to its end: waits for what
// it asks for, but never past deadline. The library's own timeouts restart with every
// byte that arrives, so a peer that trickles its greeting would hold a blocking
// connect for ever. Past the deadline the library is told that its wait timed out,
// and fails the step with its own error. True when the deadline ended the step.
template <typename Continue>
bool AwaitWithin(MYSQL* mysql, int status, Clock::time_point deadline, Continue&& resume) {
    bool late = false;
    // Past the deadline, a library that goes on waiting is given up on all the same.
    for (int late_rounds = 0; status != 0 && late_rounds < 100; late_rounds += late ? 1 : 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        int wait_ms = static_cast<int>(std::max<long long>(left, 0));
        // Whose time the wait counts: the library's own timeout, or what is left of ours.
        bool library_timeout = false;
        if (status & MYSQL_WAIT_TIMEOUT) {
            const int library_ms = static_cast<int>(mysql_get_timeout_value_ms(mysql));
            library_timeout = library_ms <= wait_ms;
            wait_ms = std::min(wait_ms, library_ms);
        }
        SocketEvents wanted;
        wanted.readable = status & MYSQL_WAIT_READ;
        wanted.writable = status & MYSQL_WAIT_WRITE;
        wanted.urgent = status & MYSQL_WAIT_EXCEPT;
        SocketEvents found;
        const SocketWait ended =
            late ? SocketWait::TimedOut
                 : WaitForSocket(mysql_get_socket(mysql), wanted, wait_ms, found);
        // The next round waits for what is left.
        if (ended == SocketWait::Interrupted) continue;
        // A system clock coarser than ours can end the wait a moment before the deadline:
        // that is not yet a timeout for the library, which would fail the step with a lost
        // connection.
        if (ended == SocketWait::TimedOut && !late && !library_timeout && Clock::now() < deadline)
            continue;
        int events = 0;
        if (ended == SocketWait::Ready) {
            // An error or a hang-up ends a wait for either direction: the library's next
            // step then meets it.
            if (found.readable || found.broken) events |= MYSQL_WAIT_READ;
            if (found.writable || found.broken) events |= MYSQL_WAIT_WRITE;
            if (found.urgent) events |= MYSQL_WAIT_EXCEPT;
            events &= status;
        } else {
            events = MYSQL_WAIT_TIMEOUT;
            if (Clock::now() >= deadline) late = true;
        }
        status = resume(events);
    }
    return late;
}

// What the server's greeting offered (CLIENT_SSL, CLIENT_PLUGIN_AUTH); the library keeps it
// after a failed connect too.
unsigned long ServerCapabilities(MYSQL* mysql) {
    unsigned long capabilities = 0;
    mariadb_get_infov(mysql, MARIADB_CONNECTION_SERVER_CAPABILITIES, &capabilities);
    return capabilities;
}

// The steps of one connect, each a call of the library's non-blocking API, under one
// deadline.
class ConnectSteps {
  public:
    ConnectSteps(MYSQL* mysql, const ConnectPlace& place, Clock::time_point deadline)
        : mysql_(mysql), place_(place), deadline_(deadline) {}

    // Runs one call, its _start and _cont functions, to its end. True when it succeeded
    // (a connection, or 0: the calls that give a number give an error code on failure, not
    // always 1); false when it failed in time, the library's error then telling why. A
    // call that the deadline ended fails with the deadline's error. failed: the call's
    // result until it ends.
    template <typename Result, typename... Args>
    bool Succeed(int (*start)(Result*, MYSQL*, Args...), int (*resume)(Result*, MYSQL*, int),
                 Result failed, std::type_identity_t<Args>... args) const {
        Result result = failed;
        const int status = start(&result, mysql_, args...);
        const bool late = AwaitWithin(mysql_, status, deadline_,
                                      [&](int events) { return resume(&result, mysql_, events); });
        if constexpr (std::is_pointer_v<Result>) {
            if (result != nullptr) return true;
        } else {
            if (result == 0) return true;
        }
        if (late) FailConnectLate(mysql_, place_, kConnectTimeoutS);
        return false;
    }

  private:
    MYSQL* mysql_;
    const ConnectPlace& place_;
    Clock::time_point deadline_;
};

std::string LibraryError(MYSQL* mysql) {
    return std::string(mysql_error(mysql)) + " (" + std::to_string(mysql_errno(mysql)) + ")";
}

[[noreturn]] void Fail(MYSQL* mysql, const std::string& context) {
    throw DatabaseError(context + ": " + LibraryError(mysql));
}

// A call on the connection that failed after started: a connection lost only once the
// read or write timeout had run out is a server that stopped answering.
[[noreturn]] void FailTransfer(MYSQL* mysql, const std::string& host, Clock::time_point started,
                               const std::string& context) {
    const unsigned int code = mysql_errno(mysql);
    const bool lost =
        IsDroppedConnection(code) || code == CR_ERR_NET_READ || code == CR_ERR_NET_WRITE;
    if (lost && Clock::now() - started >= std::chrono::seconds(kReadWriteTimeoutS - 1)) {
        throw DatabaseError("Serwer MySQL \"" + host + "\" przestał odpowiadać: przez " +
                            std::to_string(kReadWriteTimeoutS) +
                            " s nie przysłał ani nie przyjął żadnych danych; eksport przerwano (" +
                            LibraryError(mysql) + ")");
    }
    Fail(mysql, context);
}

// The tables a query reads: the names after FROM and JOIN of the program's own queries.
std::vector<std::string> QueryTables(std::string_view sql) {
    std::vector<std::string> tables;
    bool table_next = false;
    std::size_t i = 0;
    while (i < sql.size()) {
        const auto is_word = [&](std::size_t at) {
            const auto c = static_cast<unsigned char>(sql[at]);
            return std::isalnum(c) || c == '_' || c == '`' || c == '.' || c >= 0x80;
        };
        if (!is_word(i)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < sql.size() && is_word(end)) ++end;
        std::string word;
        for (std::size_t k = i; k < end; ++k)
            if (sql[k] != '`') word += sql[k];
        i = end;
        if (table_next) {
            if (std::find(tables.begin(), tables.end(), word) == tables.end())
                tables.push_back(word);
            table_next = false;
            continue;
        }
        std::string lower = word;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        table_next = lower == "from" || lower == "join";
    }
    return tables;
}

struct ResultFreer {
    void operator()(MYSQL_RES* result) const noexcept { mysql_free_result(result); }
};
using ResultHandle = std::unique_ptr<MYSQL_RES, ResultFreer>;

// BIT(n) values arrive as n bits in big-endian bytes; DRUV means them as numbers.
std::string_view BitValue(std::string_view bytes, std::array<char, 24>& digits) {
    std::uint64_t value = 0;
    for (const char byte : bytes) value = (value << 8) | static_cast<unsigned char>(byte);
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

bool IsIntegerType(enum_field_types type) {
    switch (type) {
        case MYSQL_TYPE_TINY:
        case MYSQL_TYPE_SHORT:
        case MYSQL_TYPE_INT24:
        case MYSQL_TYPE_LONG:
        case MYSQL_TYPE_LONGLONG:
        case MYSQL_TYPE_BIT:
            return true;
        default:
            return false;
    }
}

// Rows are fetched one at a time from the server (mysql_use_result), so memory
// does not grow with the table.
class MysqlCursor : public Cursor {
  public:
    MysqlCursor(MYSQL* mysql, const std::string& host, ResultHandle result)
        : mysql_(mysql), host_(host), result_(std::move(result)) {
        columns_ = static_cast<int>(mysql_num_fields(result_.get()));
        const MYSQL_FIELD* fields = mysql_fetch_fields(result_.get());
        for (int i = 0; i < columns_; ++i) {
            integer_columns_.push_back(IsIntegerType(fields[i].type));
            bit_columns_.push_back(fields[i].type == MYSQL_TYPE_BIT);
        }
        digits_.resize(static_cast<std::size_t>(columns_));
    }

    int Columns() const override { return columns_; }

    bool Next(SourceRow& row) override {
        const Clock::time_point started = Clock::now();
        MYSQL_ROW values = mysql_fetch_row(result_.get());
        if (!values) {
            // NULL is either the end or a lost connection: only errno tells.
            if (mysql_errno(mysql_) != 0)
                FailTransfer(mysql_, host_, started, "Odczyt wiersza nie powiódł się");
            return false;
        }
        const unsigned long* lengths = mysql_fetch_lengths(result_.get());
        if (row.columnCount() != columns_) row.resize(columns_, integer_columns_);
        for (int i = 0; i < columns_; ++i) {
            const auto column = static_cast<std::size_t>(i);
            if (!values[i]) {
                row.set(i, {});
            } else if (bit_columns_[column]) {
                row.set(i, BitValue(std::string_view(values[i], lengths[i]), digits_[column]));
            } else {
                row.set(i, std::string_view(values[i], lengths[i]));
            }
        }
        return true;
    }

  private:
    MYSQL* mysql_;
    std::string host_;
    ResultHandle result_;
    int columns_ = 0;
    std::vector<bool> integer_columns_;
    std::vector<bool> bit_columns_;
    // The decimal text of BIT values of the current row, one buffer per column.
    std::vector<std::array<char, 24>> digits_;
};

}  // namespace

void MysqlCloser::operator()(MYSQL* mysql) const noexcept { mysql_close(mysql); }

void MysqlConnection::Open() {
    Close();
    // Checked before anything is sent: the server must not be asked for no database.
    if (DatabaseName.empty())
        throw DatabaseError("Nie podano nazwy bazy danych dla połączenia MySQL");

    // One deadline for the connect, the login and the two statements after it.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(kConnectTimeoutS);
    const ConnectPlace place = Place();
    ConnectHistory history;
    LoginAttempt attempt;
    bool tls = TlsForEveryLogin();
    MysqlHandle mysql = NewHandle(tls, attempt, history.own_logins);
    bool connected = Connect(mysql.get(), place, deadline);
    const auto again = [&](bool with_tls) {
        history.tls_offered_earlier |= (ServerCapabilities(mysql.get()) & CLIENT_SSL) != 0;
        if (!attempt.refused_method.empty()) history.refused = attempt;
        attempt = LoginAttempt();
        tls = with_tls;
        mysql = NewHandle(tls, attempt, history.own_logins);
        connected = Connect(mysql.get(), place, deadline);
    };
    if (!connected && tls && mysql_errno(mysql.get()) == CR_SSL_CONNECTION_ERROR) {
        // A TLS the library refuses (an old server's TLS 1.0 only): without TLS, where the
        // plugins let no password go.
        history.tls_refused = true;
        again(false);
    } else if (!connected && !tls && !attempt.refused_method.empty() &&
               ServerCapabilities(mysql.get()) & CLIENT_SSL) {
        // The login needs TLS, which the server offers.
        again(true);
        if (!connected && mysql_errno(mysql.get()) == CR_SSL_CONNECTION_ERROR)
            history.tls_refused = true;
    }
    if (!attempt.refused_method.empty()) history.refused = attempt;
    if (!connected) FailConnectOf(mysql.get(), place, history);
    const ConnectSteps steps(mysql.get(), place, deadline);
    // utf8mb4 keeps 4-byte characters such as emoji; older servers only know utf8.
    bool charset_set = false;
    for (const char* charset : {"utf8mb4", "utf8"}) {
        charset_set =
            steps.Succeed(mysql_set_character_set_start, mysql_set_character_set_cont, 1, charset);
        if (charset_set) {
            charset_ = charset;
            break;
        }
    }
    if (!charset_set) Fail(mysql.get(), "Nie można ustawić zestawu znaków połączenia MySQL");
    if (!steps.Succeed(mysql_select_db_start, mysql_select_db_cont, 1, DatabaseName.c_str())) {
        const unsigned int code = mysql_errno(mysql.get());
        if (code == kUnknownDatabase || code == kDatabaseAccessDenied)
            FailConnectOf(mysql.get(), place, history);
        Fail(mysql.get(), "Nie można otworzyć bazy MySQL \"" + DatabaseName + "\"");
    }
    const std::string lock_wait = "SET SESSION lock_wait_timeout=" + std::to_string(kLockWaitS);
    // A server older than MySQL 5.5 has no such setting: it then waits as it always did.
    if (!steps.Succeed(mysql_real_query_start, mysql_real_query_cont, 1, lock_wait.data(),
                       lock_wait.size()) &&
        mysql_errno(mysql.get()) != kUnknownSystemVariable) {
        Fail(mysql.get(), "Polecenie SQL \"" + lock_wait + "\" nie powiodło się");
    }
    // The attempt ends here; the handle must not point at it afterwards.
    WatchLogin(mysql.get(), nullptr);
    mysql_ = std::move(mysql);
}

MysqlHandle MysqlConnection::NewHandle(bool tls, LoginAttempt& attempt, bool& own_logins) const {
    MysqlHandle mysql(mysql_init(nullptr));
    if (!mysql) throw DatabaseError("Nie można uruchomić biblioteki klienta MySQL: brak pamięci");
    // Before the first connect; the library checks the list before a plugin runs.
    own_logins = OwnLoginPlugins(mysql.get());
    const std::string logins = AllowedLoginNames(own_logins, ",");
    attempt.tls_asked = tls;
    WatchLogin(mysql.get(), &attempt);
    const unsigned int connect_timeout = kConnectTimeoutS;
    const unsigned int io_timeout = kReadWriteTimeoutS;
    const unsigned int no_local_infile = 0;
    // TCP to the host and port of the section, as on Windows: for "localhost" the library
    // would otherwise take its default unix socket and ignore the port.
    const unsigned int protocol = MYSQL_PROTOCOL_TCP;
    // A shop's server has a certificate of its own making: TLS keeps the traffic from being
    // read, and the certificate is not checked.
    const my_bool verify = 0;
    mysql_options(mysql.get(), MYSQL_OPT_CONNECT_TIMEOUT, &connect_timeout);
    mysql_options(mysql.get(), MYSQL_OPT_READ_TIMEOUT, &io_timeout);
    mysql_options(mysql.get(), MYSQL_OPT_WRITE_TIMEOUT, &io_timeout);
    mysql_options(mysql.get(), MYSQL_OPT_LOCAL_INFILE, &no_local_infile);
    if (mysql_options(mysql.get(), MYSQL_OPT_PROTOCOL, &protocol) != 0 ||
        mysql_options(mysql.get(), MARIADB_OPT_RESTRICTED_AUTH, logins.c_str()) != 0 ||
        mysql_options(mysql.get(), MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &verify) != 0) {
        throw DatabaseError(
            "Biblioteka klienta MySQL nie pozwala ustawić połączenia TCP z logowaniem bez "
            "wysyłania hasła");
    }
    // TLS when the server offers it, otherwise none: the library asks for it only then.
    if (tls) mysql_ssl_set(mysql.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    if (mysql_options(mysql.get(), MYSQL_OPT_NONBLOCK, nullptr) != 0) {
        throw DatabaseError("Nie można uruchomić biblioteki klienta MySQL: brak pamięci");
    }
    return mysql;
}

ConnectPlace MysqlConnection::Place() const {
    return {HostName, Port, Section, UserName, DatabaseName};
}

bool MysqlConnection::Connect(MYSQL* mysql, const ConnectPlace& place,
                              Clock::time_point deadline) const {
    return ConnectSteps(mysql, place, deadline)
        .Succeed(mysql_real_connect_start, mysql_real_connect_cont, static_cast<MYSQL*>(nullptr),
                 HostName.c_str(), UserName.c_str(), Password.c_str(), nullptr, Port, nullptr, 0);
}

void MysqlConnection::Execute(const std::string& sql) { ExecuteUnless(sql, 0); }

bool MysqlConnection::ExecuteUnless(const std::string& sql, unsigned int refusal) {
    if (!mysql_) throw DatabaseError("Połączenie MySQL nie jest otwarte");
    const Clock::time_point started = Clock::now();
    if (mysql_real_query(mysql_.get(), sql.data(), sql.size()) == 0) return true;
    if (refusal != 0 && mysql_errno(mysql_.get()) == refusal) return false;
    FailTransfer(mysql_.get(), HostName, started, "Polecenie SQL \"" + sql + "\" nie powiodło się");
}

bool MysqlConnection::Answers() noexcept {
    // The library reconnects on its own only when told to (MYSQL_OPT_RECONNECT), which
    // this connection never is.
    return mysql_ && mysql_ping(mysql_.get()) == 0;
}

bool MysqlConnection::LockForReading(const std::vector<std::string>& tables) {
    if (!mysql_) throw DatabaseError("Połączenie MySQL nie jest otwarte");
    std::string sql = "LOCK TABLES ";
    for (std::size_t i = 0; i < tables.size(); ++i) sql += (i ? ", " : "") + tables[i] + " READ";
    const Clock::time_point started = Clock::now();
    if (mysql_real_query(mysql_.get(), sql.data(), sql.size()) == 0) return true;
    const unsigned int code = mysql_errno(mysql_.get());
    if (code == kDatabaseAccessDenied) return false;
    if (code == kLockWaitTimeout) FailLockedOf(tables);
    FailTransfer(mysql_.get(), HostName, started, "Polecenie SQL \"" + sql + "\" nie powiodło się");
}

std::unique_ptr<Cursor> MysqlConnection::Select(const std::string& sql) {
    if (!mysql_) throw DatabaseError("Połączenie MySQL nie jest otwarte");
    const Clock::time_point started = Clock::now();
    if (mysql_real_query(mysql_.get(), sql.data(), sql.size()) != 0) {
        if (mysql_errno(mysql_.get()) == kLockWaitTimeout) FailLocked(sql);
        FailTransfer(mysql_.get(), HostName, started, "Zapytanie nie powiodło się");
    }
    ResultHandle result(mysql_use_result(mysql_.get()));
    if (!result) {
        if (mysql_errno(mysql_.get()) != 0)
            FailTransfer(mysql_.get(), HostName, started, "Zapytanie nie powiodło się");
        throw DatabaseError("Zapytanie nie powiodło się: polecenie nie zwraca wierszy");
    }
    return std::make_unique<MysqlCursor>(mysql_.get(), HostName, std::move(result));
}

void MysqlConnection::FailLocked(const std::string& sql) { FailLockedOf(QueryTables(sql)); }

void MysqlConnection::FailLockedOf(const std::vector<std::string>& read) {
    // Of the query's tables, those some session holds now. The reader may only SELECT, so
    // the server's open-table list it may see is all there is to ask.
    std::vector<std::string> held;
    const std::string show = "SHOW OPEN TABLES WHERE In_use > 0";
    if (mysql_real_query(mysql_.get(), show.data(), show.size()) == 0) {
        const ResultHandle open(mysql_store_result(mysql_.get()));
        while (MYSQL_ROW row = open ? mysql_fetch_row(open.get()) : nullptr) {
            if (!row[0] || !row[1] || DatabaseName != row[0]) continue;
            if (std::find(read.begin(), read.end(), row[1]) != read.end()) held.push_back(row[1]);
        }
    }
    // Let go of by now: one of the query's tables it was.
    if (held.empty()) held = read;
    std::string names;
    for (const std::string& table : held) names += (names.empty() ? "" : " lub ") + table;
    throw DatabaseError("DRUV blokuje tabelę " + names + "; spróbuj ponownie za chwilę");
}

}  // namespace fixora
