#pragma once

#include <mysql.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "mariadb_server.h"

namespace fixora::faults {

struct MysqlSection {
    std::string database, hostname, port, username, password;
};

inline MysqlSection ReaderSection(const test::MariadbServer& server) {
    return {server.database, server.host, server.port, server.user, server.password};
}

// One MySQL section db_0 "Serwer: DATABASE".
inline std::string MysqlConfig(const MysqlSection& s) {
    return "[db_0]\r\ndescription=Serwer\r\ndatabase=" + s.database +
           "\r\nengine=MySQL\r\nhostname=" + s.hostname + "\r\nport=" + s.port +
           "\r\nusername=" + s.username + "\r\npassword=" + s.password + "\r\n";
}

// Where the test's own client reaches a server, as mysql_real_connect takes it.
struct ServerAddress {
    const char* host;
    unsigned port;
    const char* socket;
};

// Over the server's socket, or over TCP on Windows, whose test programs reach the Linux
// server only that way (fault_support_posix.cpp, fault_support_windows.cpp). Points into
// server.
ServerAddress AdminAddress(const test::MariadbServer& server);

// A client connection of the test, as the server's administrator.
class AdminConnection {
  public:
    explicit AdminConnection(const test::MariadbServer& server) : mysql_(mysql_init(nullptr)) {
        const ServerAddress address = AdminAddress(server);
        if (!mysql_real_connect(mysql_.get(), address.host, server.admin_user.c_str(),
                                server.admin_password.c_str(), server.database.c_str(),
                                address.port, address.socket, 0)) {
            throw std::runtime_error(std::string("admin connect: ") + mysql_error(mysql_.get()));
        }
    }
    void Execute(const std::string& sql) {
        if (mysql_query(mysql_.get(), sql.c_str()) != 0)
            throw std::runtime_error(mysql_error(mysql_.get()));
    }
    std::string Scalar(const std::string& sql) {
        Execute(sql);
        const std::unique_ptr<MYSQL_RES, void (*)(MYSQL_RES*)> result(
            mysql_store_result(mysql_.get()), mysql_free_result);
        MYSQL_ROW row = result ? mysql_fetch_row(result.get()) : nullptr;
        return row && row[0] ? row[0] : "";
    }

  private:
    struct Closer {
        void operator()(MYSQL* mysql) const { mysql_close(mysql); }
    };
    std::unique_ptr<MYSQL, Closer> mysql_;
};

}  // namespace fixora::faults
