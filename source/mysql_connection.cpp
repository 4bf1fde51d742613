#include "mysql_connection.h"

#include <errmsg.h>
#include <mysql.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "errors.h"
#include "mysql_auth.h"
#include "mysql_connect_errors.h"
#include "mysql_logins.h"
#include "mysql_tls.h"
#include "mysql_wait.h"

namespace fixora {
namespace {

// A server that does not answer must not freeze the window for minutes. The library's
// read and write timeouts count from the last byte, so a long export that streams goes on.
constexpr unsigned int kConnectTimeoutS = 10;
constexpr unsigned int kReadWriteTimeoutS = 30;
// A table that another session holds locked (DRUV saving, a backup) ends the query after
// this wait instead of the server's default of a year; well below the read timeout.
constexpr unsigned int kLockWaitS = 5;
// A server that cannot bound it (before MySQL 5.5) has the statement ended from a second
// connection at kLockWaitS, made this long into the wait.
constexpr std::chrono::seconds kKillerAfter{2};
// The check that the connection still reaches the server, before the export: a server that
// has dropped it answers at once, one that cannot be reached is given up on soon.
constexpr unsigned int kPingWaitS = 5;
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

// One call of the client library's non-blocking API at a time, run to its end within
// bounds while the window's messages flow (mysql_wait.h). The library's own timeouts
// restart with every byte that arrives, so a peer that trickles its answer would hold a
// plain blocking call for ever, and the window with it. A stop that the operator asks for
// through the pulse gives the call up (the connection is lost with it) and is raised once
// the library is done.
class Calls {
  public:
    // deadline: of each call; the read and write timeout bounds each wait of one.
    Calls(MYSQL* mysql, const PulseFunction& pulse,
          Clock::time_point deadline = Clock::time_point::max())
        : mysql_(mysql),
          pulse_(pulse),
          bounds_{deadline, std::chrono::seconds(kReadWriteTimeoutS)} {}

    // Runs start, then resume until the call has ended; failed: the call's result until then.
    // A call whose answer is at hand ends in start, which costs no clock reading.
    template <typename Result, typename Handle, typename... Args>
    Result Run(int (*start)(Result*, Handle*, Args...), int (*resume)(Result*, Handle*, int),
               Result failed, Handle* handle, std::type_identity_t<Args>... args) {
        Result result = failed;
        ended_ = CallEnd::Done;
        int status = start(&result, handle, args...);
        if (status != 0)
            Finish(status, [&](int events) { return resume(&result, handle, events); });
        return result;
    }
    // Waits for a call under way until it ends; past the deadline it is given up (Late).
    void Finish(int& status, const ResumeCall& resume) {
        CallbackPulse pulse(pulse_);
        ended_ = AwaitCall(mysql_, status, resume, bounds_, pulse);
        if (ended_ == CallEnd::Late) AbandonCall(mysql_, status, resume);
        pulse.RethrowPending();
    }
    // How the last call ended.
    CallEnd Ended() const { return ended_; }

  private:
    MYSQL* mysql_;
    const PulseFunction& pulse_;
    CallBounds bounds_;
    CallEnd ended_ = CallEnd::Done;
};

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
    ConnectSteps(MYSQL* mysql, const ConnectPlace& place, Clock::time_point deadline,
                 const PulseFunction& pulse)
        : mysql_(mysql), place_(place), deadline_(deadline), pulse_(pulse) {}

    // Runs one call, its _start and _cont functions, to its end. True when it succeeded
    // (a connection, or 0: the calls that give a number give an error code on failure, not
    // always 1); false when it failed in time, the library's error then telling why. A
    // call that the deadline ended fails with the deadline's error. failed: the call's
    // result until it ends.
    template <typename Result, typename... Args>
    bool Succeed(int (*start)(Result*, MYSQL*, Args...), int (*resume)(Result*, MYSQL*, int),
                 Result failed, std::type_identity_t<Args>... args) const {
        Calls calls(mysql_, pulse_, deadline_);
        const Result result = calls.Run(start, resume, failed, mysql_, args...);
        if constexpr (std::is_pointer_v<Result>) {
            if (result != nullptr) return true;
        } else {
            if (result == 0) return true;
        }
        if (calls.Ended() == CallEnd::Late) FailConnectLate(mysql_, place_, kConnectTimeoutS);
        return false;
    }

  private:
    MYSQL* mysql_;
    const ConnectPlace& place_;
    Clock::time_point deadline_;
    const PulseFunction& pulse_;
};

std::string LibraryError(MYSQL* mysql) {
    return std::string(mysql_error(mysql)) + " (" + std::to_string(mysql_errno(mysql)) + ")";
}

[[noreturn]] void Fail(MYSQL* mysql, const std::string& context) {
    throw DatabaseError(context + ": " + LibraryError(mysql));
}

// A call on the connection that failed as ended: a connection lost because a wait for the
// server outlasted the read or write timeout is a server that stopped answering.
[[noreturn]] void FailTransfer(MYSQL* mysql, const std::string& host, CallEnd ended,
                               const std::string& context) {
    const unsigned int code = mysql_errno(mysql);
    const bool lost =
        IsDroppedConnection(code) || code == CR_ERR_NET_READ || code == CR_ERR_NET_WRITE;
    if (lost && ended == CallEnd::Idle) {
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

// For a stored result, whose freeing never waits; an unfinished streamed one (MysqlCursor)
// would have the rest of its rows read first.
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
// does not grow with the table. pulse and stop are the connection's.
class MysqlCursor : public Cursor {
  public:
    MysqlCursor(MYSQL* mysql, const std::string& host, ResultHandle result,
                const PulseFunction& pulse, std::exception_ptr& stop)
        : mysql_(mysql), host_(host), result_(std::move(result)), pulse_(pulse), stop_(stop) {
        columns_ = static_cast<int>(mysql_num_fields(result_.get()));
        const MYSQL_FIELD* fields = mysql_fetch_fields(result_.get());
        for (int i = 0; i < columns_; ++i) {
            integer_columns_.push_back(IsIntegerType(fields[i].type));
            bit_columns_.push_back(fields[i].type == MYSQL_TYPE_BIT);
        }
        digits_.resize(static_cast<std::size_t>(columns_));
    }

    // The rows not read yet still come, and are read and dropped without the window
    // waiting for them. A stop asked for meanwhile gives them up with the connection, and
    // the connection's next call raises it.
    ~MysqlCursor() override {
        MYSQL_RES* result = result_.release();
        int status = mysql_free_result_start(result);
        if (status == 0) return;
        CallbackPulse pulse(pulse_);
        AwaitCall(
            mysql_, status, [result](int events) { return mysql_free_result_cont(result, events); },
            {Clock::time_point::max(), std::chrono::seconds(kReadWriteTimeoutS)}, pulse);
        try {
            pulse.RethrowPending();
        } catch (...) {
            stop_ = std::current_exception();
        }
    }
    MysqlCursor(const MysqlCursor&) = delete;
    MysqlCursor& operator=(const MysqlCursor&) = delete;

    int Columns() const override { return columns_; }

    bool Next(SourceRow& row) override {
        // A row already at hand costs no more than the blocking call would.
        Calls calls(mysql_, pulse_);
        MYSQL_ROW values = calls.Run(mysql_fetch_row_start, mysql_fetch_row_cont,
                                     static_cast<MYSQL_ROW>(nullptr), result_.get());
        if (!values) {
            // NULL is either the end or a lost connection: only errno tells.
            if (mysql_errno(mysql_) != 0)
                FailTransfer(mysql_, host_, calls.Ended(), "Odczyt wiersza nie powiódł się");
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
    const PulseFunction& pulse_;
    std::exception_ptr& stop_;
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
    const ConnectSteps steps(mysql.get(), place, deadline, Pulse());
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
    // A server older than MySQL 5.5 has no such setting: its lock waits are bounded here
    // (EndLockWaitInTime).
    server_lock_wait_ = steps.Succeed(mysql_real_query_start, mysql_real_query_cont, 1,
                                      lock_wait.data(), lock_wait.size());
    if (!server_lock_wait_ && mysql_errno(mysql.get()) != kUnknownSystemVariable)
        Fail(mysql.get(), "Polecenie SQL \"" + lock_wait + "\" nie powiodło się");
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
    // The library's own read and write timeout, which the program does not wait for: its
    // waits are bounded by kReadWriteTimeoutS in mysql_wait.cpp.
    const unsigned int io_timeout = LibraryIoTimeoutS(kReadWriteTimeoutS);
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
    return ConnectSteps(mysql, place, deadline, Pulse())
        .Succeed(mysql_real_connect_start, mysql_real_connect_cont, static_cast<MYSQL*>(nullptr),
                 HostName.c_str(), UserName.c_str(), Password.c_str(), nullptr, Port, nullptr, 0);
}

void MysqlConnection::Execute(const std::string& sql) { ExecuteUnless(sql, 0); }

bool MysqlConnection::ExecuteUnless(const std::string& sql, unsigned int refusal) {
    if (!mysql_) throw DatabaseError("Połączenie MySQL nie jest otwarte");
    RaisePendingStop();
    Calls calls(mysql_.get(), Pulse());
    if (calls.Run(mysql_real_query_start, mysql_real_query_cont, 1, mysql_.get(), sql.data(),
                  sql.size()) == 0)
        return true;
    if (refusal != 0 && mysql_errno(mysql_.get()) == refusal) return false;
    FailTransfer(mysql_.get(), HostName, calls.Ended(),
                 "Polecenie SQL \"" + sql + "\" nie powiodło się");
}

bool MysqlConnection::Answers() {
    if (!mysql_) return false;
    RaisePendingStop();
    // The library reconnects on its own only when told to (MYSQL_OPT_RECONNECT), which
    // this connection never is.
    Calls calls(mysql_.get(), Pulse(), Clock::now() + std::chrono::seconds(kPingWaitS));
    return calls.Run(mysql_ping_start, mysql_ping_cont, 1, mysql_.get()) == 0;
}

bool MysqlConnection::LockForReading(const std::vector<std::string>& tables) {
    if (!mysql_) throw DatabaseError("Połączenie MySQL nie jest otwarte");
    RaisePendingStop();
    std::string sql = "LOCK TABLES ";
    for (std::size_t i = 0; i < tables.size(); ++i) sql += (i ? ", " : "") + tables[i] + " READ";
    MYSQL* mysql = mysql_.get();
    int result = 1;
    int status = mysql_real_query_start(&result, mysql, sql.data(), sql.size());
    const ResumeCall resume = [&](int events) {
        return mysql_real_query_cont(&result, mysql, events);
    };
    Calls calls(mysql, Pulse());
    bool bounded_here = false;
    if (status != 0 && server_lock_wait_) calls.Finish(status, resume);
    if (status != 0) bounded_here = EndLockWaitInTime(status, resume);
    if (result == 0) return true;
    const unsigned int code = mysql_errno(mysql);
    if (code == kDatabaseAccessDenied) return false;
    if (code == kLockWaitTimeout || bounded_here) FailLockedOf(tables);
    FailTransfer(mysql, HostName, calls.Ended(), "Polecenie SQL \"" + sql + "\" nie powiodło się");
}

bool MysqlConnection::EndLockWaitInTime(int& status, const ResumeCall& resume) {
    MYSQL* mysql = mysql_.get();
    const Clock::time_point started = Clock::now();
    CallbackPulse pulse(Pulse());
    // Whichever way this ends, no call stays under way on the connection.
    struct Abandon {
        MYSQL* mysql;
        int& status;
        const ResumeCall& resume;
        ~Abandon() { AbandonCall(mysql, status, resume); }
    } abandon{mysql, status, resume};
    const auto await = [&](Clock::time_point deadline) {
        const CallEnd ended = AwaitCall(
            mysql, status, resume, {deadline, std::chrono::seconds(kReadWriteTimeoutS)}, pulse);
        pulse.RethrowPending();
        return ended == CallEnd::Late;
    };
    if (!await(started + kKillerAfter)) return false;
    // Connected while the statement still waits, so that it ends at the bound.
    std::optional<MysqlConnection> killer;
    killer.emplace();
    killer->DatabaseName = DatabaseName;
    killer->HostName = HostName;
    killer->Password = Password;
    killer->UserName = UserName;
    killer->Port = Port;
    killer->Section = Section;
    killer->SetPulse(Pulse());
    try {
        killer->Open();
    } catch (const Error&) {
        // No second connection: the statement is hung up on, which is all there is left.
        killer.reset();
    }
    if (!await(started + std::chrono::seconds(kLockWaitS))) return false;
    if (!killer) return true;
    try {
        // A user may always end the statements of its own sessions.
        killer->Execute("KILL QUERY " + std::to_string(mysql_thread_id(mysql)));
    } catch (const Error&) {
        return true;
    }
    // The server ends the statement at once; it may have got the lock just before.
    await(Clock::time_point::max());
    return true;
}

std::unique_ptr<Cursor> MysqlConnection::Select(const std::string& sql) {
    if (!mysql_) throw DatabaseError("Połączenie MySQL nie jest otwarte");
    RaisePendingStop();
    Calls calls(mysql_.get(), Pulse());
    if (calls.Run(mysql_real_query_start, mysql_real_query_cont, 1, mysql_.get(), sql.data(),
                  sql.size()) != 0) {
        if (mysql_errno(mysql_.get()) == kLockWaitTimeout) FailLocked(sql);
        FailTransfer(mysql_.get(), HostName, calls.Ended(), "Zapytanie nie powiodło się");
    }
    // Reads nothing yet: the rows come with each fetch.
    ResultHandle result(mysql_use_result(mysql_.get()));
    if (!result) {
        if (mysql_errno(mysql_.get()) != 0)
            FailTransfer(mysql_.get(), HostName, CallEnd::Done, "Zapytanie nie powiodło się");
        throw DatabaseError("Zapytanie nie powiodło się: polecenie nie zwraca wierszy");
    }
    return std::make_unique<MysqlCursor>(mysql_.get(), HostName, std::move(result), Pulse(), stop_);
}

void MysqlConnection::RaisePendingStop() {
    if (stop_) std::rethrow_exception(std::exchange(stop_, nullptr));
}

void MysqlConnection::FailLocked(const std::string& sql) { FailLockedOf(QueryTables(sql)); }

void MysqlConnection::FailLockedOf(const std::vector<std::string>& read) {
    // Of the query's tables, those some session holds now. The reader may only SELECT, so
    // the server's open-table list it may see is all there is to ask.
    std::vector<std::string> held;
    const std::string show = "SHOW OPEN TABLES WHERE In_use > 0";
    Calls calls(mysql_.get(), Pulse());
    if (calls.Run(mysql_real_query_start, mysql_real_query_cont, 1, mysql_.get(), show.data(),
                  show.size()) == 0) {
        // Stored: its rows are all read here, and reading them further never waits.
        const ResultHandle open(calls.Run(mysql_store_result_start, mysql_store_result_cont,
                                          static_cast<MYSQL_RES*>(nullptr), mysql_.get()));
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
