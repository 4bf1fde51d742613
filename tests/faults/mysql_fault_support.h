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

// A client connection of the test, as the server's administrator, over its socket
// (over TCP on Windows, whose test programs reach the Linux server only that way).
class AdminConnection {
  public:
    explicit AdminConnection(const test::MariadbServer& server) : mysql_(mysql_init(nullptr)) {
#ifdef _WIN32
        const char* host = server.host.c_str();
        const unsigned port = static_cast<unsigned>(std::stoul(server.port));
        const char* socket = nullptr;
#else
        const char* host = "localhost";
        const unsigned port = 0;
        const char* socket = server.socket.c_str();
#endif
        if (!mysql_real_connect(mysql_.get(), host, server.admin_user.c_str(),
                                server.admin_password.c_str(), server.database.c_str(), port,
                                socket, 0)) {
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
