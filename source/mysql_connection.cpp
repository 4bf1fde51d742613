#include "source/mysql_connection.h"

#include <mysql.h>

#include <vector>

#include "source/errors.h"

namespace fixora {
namespace {

// A server that does not answer must not freeze the window for minutes; reads and
// writes get room for a long export.
constexpr unsigned int kConnectTimeoutS = 10;
constexpr unsigned int kReadWriteTimeoutS = 3600;

[[noreturn]] void Fail(MYSQL* mysql, const std::string& context) {
    throw DatabaseError(context + ": " + mysql_error(mysql) + " (" +
                        std::to_string(mysql_errno(mysql)) + ")");
}

struct ResultFreer {
    void operator()(MYSQL_RES* result) const noexcept { mysql_free_result(result); }
};
using ResultHandle = std::unique_ptr<MYSQL_RES, ResultFreer>;

bool IsIntegerType(enum_field_types type) {
    switch (type) {
        case MYSQL_TYPE_TINY:
        case MYSQL_TYPE_SHORT:
        case MYSQL_TYPE_INT24:
        case MYSQL_TYPE_LONG:
        case MYSQL_TYPE_LONGLONG:
            return true;
        default:
            return false;
    }
}

// Rows are fetched one at a time from the server (mysql_use_result), so memory
// does not grow with the table.
class MysqlCursor : public Cursor {
public:
    MysqlCursor(MYSQL* mysql, ResultHandle result) : mysql_(mysql), result_(std::move(result)) {
        columns_ = static_cast<int>(mysql_num_fields(result_.get()));
        const MYSQL_FIELD* fields = mysql_fetch_fields(result_.get());
        for (int i = 0; i < columns_; ++i) integer_columns_.push_back(IsIntegerType(fields[i].type));
    }

    bool Next(SourceRow& row) override {
        MYSQL_ROW values = mysql_fetch_row(result_.get());
        if (!values) {
            // NULL is either the end or a lost connection: only errno tells.
            if (mysql_errno(mysql_) != 0) Fail(mysql_, "Reading a row failed");
            return false;
        }
        const unsigned long* lengths = mysql_fetch_lengths(result_.get());
        if (row.columnCount() != columns_) row.resize(columns_, integer_columns_);
        for (int i = 0; i < columns_; ++i) {
            row.set(i, values[i] ? std::string_view(values[i], lengths[i]) : std::string_view());
        }
        return true;
    }

private:
    MYSQL* mysql_;
    ResultHandle result_;
    int columns_ = 0;
    std::vector<bool> integer_columns_;
};

}  // namespace

void MysqlCloser::operator()(MYSQL* mysql) const noexcept { mysql_close(mysql); }

void MysqlConnection::Open() {
    Close();
    // Checked before anything is sent: the server must not be asked for no database.
    if (DatabaseName.empty()) throw DatabaseError("Nie podano nazwy bazy danych dla połączenia MySQL");

    MysqlHandle mysql(mysql_init(nullptr));
    if (!mysql) throw DatabaseError("Nie można uruchomić biblioteki klienta MySQL: brak pamięci");
    const unsigned int connect_timeout = kConnectTimeoutS;
    const unsigned int io_timeout = kReadWriteTimeoutS;
    const unsigned int no_local_infile = 0;
    mysql_options(mysql.get(), MYSQL_OPT_CONNECT_TIMEOUT, &connect_timeout);
    mysql_options(mysql.get(), MYSQL_OPT_READ_TIMEOUT, &io_timeout);
    mysql_options(mysql.get(), MYSQL_OPT_WRITE_TIMEOUT, &io_timeout);
    mysql_options(mysql.get(), MYSQL_OPT_LOCAL_INFILE, &no_local_infile);

    if (!mysql_real_connect(mysql.get(), HostName.c_str(), UserName.c_str(), Password.c_str(), nullptr,
                            Port, nullptr, 0)) {
        Fail(mysql.get(), "Nie można połączyć się z serwerem MySQL \"" + HostName + "\"");
    }
    // utf8mb4 keeps 4-byte characters such as emoji; older servers only know utf8.
    if (mysql_set_character_set(mysql.get(), "utf8mb4") == 0) {
        charset_ = "utf8mb4";
    } else if (mysql_set_character_set(mysql.get(), "utf8") == 0) {
        charset_ = "utf8";
    } else {
        Fail(mysql.get(), "Nie można ustawić zestawu znaków połączenia MySQL");
    }
    if (mysql_select_db(mysql.get(), DatabaseName.c_str()) != 0) {
        Fail(mysql.get(), "Nie można otworzyć bazy MySQL \"" + DatabaseName + "\"");
    }
    mysql_ = std::move(mysql);
}

void MysqlConnection::Execute(const std::string& sql) {
    if (!mysql_) throw DatabaseError("Połączenie MySQL nie jest otwarte");
    if (mysql_real_query(mysql_.get(), sql.data(), sql.size()) != 0) {
        Fail(mysql_.get(), "Polecenie SQL \"" + sql + "\" nie powiodło się");
    }
}

std::unique_ptr<Cursor> MysqlConnection::Select(const std::string& sql) {
    if (!mysql_) throw DatabaseError("Połączenie MySQL nie jest otwarte");
    if (mysql_real_query(mysql_.get(), sql.data(), sql.size()) != 0) Fail(mysql_.get(), "Zapytanie nie powiodło się");
    ResultHandle result(mysql_use_result(mysql_.get()));
    if (!result) {
        if (mysql_errno(mysql_.get()) != 0) Fail(mysql_.get(), "Zapytanie nie powiodło się");
        throw DatabaseError("Zapytanie nie powiodło się: polecenie nie zwraca wierszy");
    }
    return std::make_unique<MysqlCursor>(mysql_.get(), std::move(result));
}

}  // namespace fixora
