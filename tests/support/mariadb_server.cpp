#include "mariadb_server.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "commands.h"
#include "files.h"
#include "temporary_folder.h"

namespace fixora::test {

MariadbServer LoadMariadbServer(const char* variable) {
    const char* state = std::getenv(variable);
    if (!state)
        throw std::runtime_error(std::string(variable) +
                                 " is not set: run the MySQL tests through ctest");
    std::istringstream lines(ReadFile(state));
    MariadbServer server;
    std::string line;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (key == "MARIADB_PID") server.pid = value;
        if (key == "MARIADB_SOCKET") server.socket = value;
        if (key == "MARIADB_HOST") server.host = value;
        if (key == "MARIADB_PORT") server.port = value;
        if (key == "MARIADB_USER") server.user = value;
        if (key == "MARIADB_PASSWORD") server.password = value;
        if (key == "MARIADB_ADMIN_USER") server.admin_user = value;
        if (key == "MARIADB_ADMIN_PASSWORD") server.admin_password = value;
        if (key == "MARIADB_DATABASE") server.database = value;
    }
    return server;
}

void ExecuteMariadbAdmin(const MariadbServer& server, const std::string& sql) {
    TempDir scratch;
    WriteFile(scratch / "in.sql", sql);
    // The password goes through a private option file, never the command line.
    WriteFile(scratch / "my.cnf", "[client]\npassword=" + server.admin_password + "\n");
    std::string err;
    const int status = RunCommand("mariadb --defaults-extra-file=" + (scratch / "my.cnf") +
                                      " --socket=" + server.socket + " -u" + server.admin_user +
                                      " --default-character-set=utf8mb4 < " + (scratch / "in.sql"),
                                  nullptr, &err);
    if (status != 0) throw std::runtime_error("mariadb failed: " + err);
}

}  // namespace fixora::test
