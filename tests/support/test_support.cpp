/*
 * Gathers test helpers in one file: UTF-8 path conversion, a self-deleting temporary folder, a
 * working-directory guard, binary file reading and writing, fixture loading and SQLite fixture
 * databases. It also has a shell runner that captures standard output and error, and MariaDB
 * administration through the mariadb command-line client. RunCommand uses TempDir and ReadFile to
 * hand back the captured streams. ExecuteMariadbAdmin uses RunCommand, passing the SQL and the
 * administrator's password through files in a scratch folder.
 */
#include "test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "status_mapping.h"
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fixora::test {

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path NativePath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

TempDir::TempDir() {
    // A random name created exclusively, as mkdtemp does, on every system.
    static std::mt19937_64 random{std::random_device{}()};
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            base / ("fixora-test." + std::to_string(random() % 1'000'000'000));
        if (std::filesystem::create_directory(candidate)) {
            path_ = Utf8(candidate.lexically_normal());
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Tests may leave read-only folders behind; make them removable first.
    const std::filesystem::path path = NativePath(path_);
    // Directories get owner rights added first, because entries cannot be deleted from a directory
    // that lacks write or execute rights.
    for (auto it = std::filesystem::recursive_directory_iterator(path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
}

std::vector<std::string> TempDir::List() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(path_))) {
        names.push_back(Utf8(entry.path().filename()));
    }
    // The iteration order is unspecified, so the names are sorted to make results comparable.
    std::sort(names.begin(), names.end());
    return names;
}

WorkingDirectoryScope::WorkingDirectoryScope(const std::string& path)
    : previous_(Utf8(std::filesystem::current_path())) {
    std::filesystem::current_path(NativePath(path));
}

WorkingDirectoryScope::~WorkingDirectoryScope() {
    std::error_code ignored;
    // The error_code form is used so the destructor does not throw when the previous directory is
    // gone.
    std::filesystem::current_path(NativePath(previous_), ignored);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(NativePath(path), std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string FixturePath(const std::string& name) {
    return std::string(FIXORA_FIXTURES_DIR) + "/" + name;
}

std::string ExpectedImport(const std::string& name) {
    const std::string lf = ReadFile(FixturePath(name));
    std::string crlf;
    // Reserves one extra byte per 20 bytes of text for the added CRs. Text with shorter lines
    // simply regrows the string.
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
    const int exec_rc =
        rc == SQLITE_OK ? sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) : rc;
    // The message belongs to the handle or is allocated by SQLite, so it is copied into error
    // before being freed and before the close.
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

void ConnectSqlite(Source& source, StatusTable& statuses, const std::string& folder,
                   const std::string& dbfile) {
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
    // Both streams go to files in a temporary folder and are read back after the command ends. The
    // parentheses make the redirections cover the whole command text, not only its last part.
    const std::string full = "( " + command + " ) >" + out_path + " 2>" + err_path;
    const int status = std::system(full.c_str());
    // The files are read before capture goes out of scope and deletes them. A null out or err
    // leaves that stream unread.
    if (out) *out = ReadFile(out_path);
    if (err) *err = ReadFile(err_path);
#ifdef _WIN32
    // The command interpreter's result is the command's exit code itself.
    return status;
#else
    // On POSIX systems std::system returns a wait status. A shell that could not be started, or a
    // command that did not exit normally (for example one killed by a signal), gives -1. Otherwise
    // the command's exit code is returned.
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
#endif
}

}  // namespace fixora::test

namespace fixora::test {

// Lines are split at the first '='. Lines without '=' and unknown keys are skipped, so the fields
// whose keys are absent stay empty.
MariadbServer LoadMariadbServer() {
    const char* state = std::getenv("FIXORA_MARIADB_STATE");
    if (!state)
        throw std::runtime_error(
            "FIXORA_MARIADB_STATE is not set: run the MySQL tests through ctest");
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
    // The SQL reaches the client on standard input from a file, so its quotes and length need no
    // shell escaping.
    WriteFile(scratch / "in.sql", sql);
    // The password goes through a private option file, never the command line.
    WriteFile(scratch / "my.cnf", "[client]\npassword=" + server.admin_password + "\n");
    std::string err;
    // --defaults-extra-file comes first among the options, where the client looks for it. The
    // client connects over the unix socket as admin_user.
    const int status = RunCommand("mariadb --defaults-extra-file=" + (scratch / "my.cnf") +
                                      " --socket=" + server.socket + " -u" + server.admin_user +
                                      " --default-character-set=utf8mb4 < " + (scratch / "in.sql"),
                                  nullptr, &err);
    // The client's standard error becomes the exception text. Its standard output is not read.
    if (status != 0) throw std::runtime_error("mariadb failed: " + err);
}

}  // namespace fixora::test
