#include "tests/support/test_support.h"

#include "mapping/status_mapping.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fixora::test {

TempDir::TempDir() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/fixora-test.XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Tests may leave read-only folders behind; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored)) std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                                                    std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::List() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

WorkingDirectoryScope::WorkingDirectoryScope(const std::string& path)
    : previous_(std::filesystem::current_path().string()) {
    std::filesystem::current_path(path);
}

WorkingDirectoryScope::~WorkingDirectoryScope() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string FixturePath(const std::string& name) { return std::string(FIXORA_FIXTURES_DIR) + "/" + name; }

std::string ExpectedImport(const std::string& name) {
    const std::string lf = ReadFile(FixturePath(name));
    std::string crlf;
    crlf.reserve(lf.size() + lf.size() / 20);
    for (char c : lf) {
        if (c == '\n') crlf.push_back('\r');
        crlf.push_back(c);
    }
    return crlf;
}

void ExecuteSqlite(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open(path.c_str(), &db);
    char* message = nullptr;
    const int exec_rc = rc == SQLITE_OK ? sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) : rc;
    const std::string error = message ? message : (db ? sqlite3_errmsg(db) : "open failed");
    sqlite3_free(message);
    sqlite3_close(db);
    if (exec_rc != SQLITE_OK) throw std::runtime_error("SQLite fixture failed: " + error);
}

void CreateSqliteDatabase(const std::string& path, const std::vector<std::string>& fixtures) {
    std::string sql;
    for (const std::string& fixture : fixtures) sql += ReadFile(FixturePath(fixture));
    ExecuteSqlite(path, sql);
}

void ConnectSqlite(Source& source, StatusTable& statuses, const std::string& folder, const std::string& dbfile) {
    SourceValues values;
    values.folder = folder;
    values.dbfile = dbfile;
    source.OpenSource("SQLite", values);
    source.BindSource("SQLite");
    PopulateStatusGrid(source, statuses);
}

int RunCommand(const std::string& command, std::string* out, std::string* err) {
    TempDir capture;
    const std::string out_path = capture / "out";
    const std::string err_path = capture / "err";
    const std::string full = "( " + command + " ) >" + out_path + " 2>" + err_path;
    const int status = std::system(full.c_str());
    if (out) *out = ReadFile(out_path);
    if (err) *err = ReadFile(err_path);
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace fixora::test

namespace fixora::test {

MariadbServer LoadMariadbServer() {
    const char* state = std::getenv("FIXORA_MARIADB_STATE");
    if (!state) throw std::runtime_error("FIXORA_MARIADB_STATE is not set: run the MySQL tests through ctest");
    std::istringstream lines(ReadFile(state));
    MariadbServer server;
    std::string line;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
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
    const int status = RunCommand("mariadb --defaults-extra-file=" + (scratch / "my.cnf") + " --socket=" +
                                      server.socket + " -u" + server.admin_user +
                                      " --default-character-set=utf8mb4 < " + (scratch / "in.sql"),
                                  nullptr, &err);
    if (status != 0) throw std::runtime_error("mariadb failed: " + err);
}

}  // namespace fixora::test
