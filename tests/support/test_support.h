#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "export_run.h"
#include "source.h"
#include "status_table.h"

namespace fixora::test {

// Paths are UTF-8 strings, as in the program; these convert to and from the system's own
// form (UTF-16 on Windows).
std::string Utf8(const std::filesystem::path& path);
std::filesystem::path NativePath(const std::string& utf8);

#ifdef _WIN32
inline constexpr char kSeparator = '\\';
#else
inline constexpr char kSeparator = '/';
#endif

// A fresh folder under the test temp dir, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + kSeparator + name; }
    // Names in the folder, sorted.
    std::vector<std::string> List() const;

  private:
    std::string path_;
};

// Changes the working directory for the scope.
class WorkingDirectoryScope {
  public:
    explicit WorkingDirectoryScope(const std::string& path);
    ~WorkingDirectoryScope();
    WorkingDirectoryScope(const WorkingDirectoryScope&) = delete;
    WorkingDirectoryScope& operator=(const WorkingDirectoryScope&) = delete;

  private:
    std::string previous_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
std::string FixturePath(const std::string& name);
// The hand-written expected import file, with the CR LF line ends the writer uses.
std::string ExpectedImport(const std::string& name);

// Runs the SQL files (fixture names) into a new SQLite database at path.
void CreateSqliteDatabase(const std::string& path, const std::vector<std::string>& fixtures);
void ExecuteSqlite(const std::string& path, const std::string& sql);

// The connect step on an SQLite DRUV database: open, bind, fill the status table.
void ConnectSqlite(Source& source, StatusTable& statuses, const std::string& folder,
                   const std::string& dbfile = "druv.db");

// Collects log lines.
struct LogLines {
    std::vector<std::string> lines;
    LogFunction function() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

// The moment the tests give the export, so hidden equipment types have a known deleted_at.
inline const std::string kExportMoment = "2026-01-02 03:04:05";

inline const std::vector<std::string> kExportLog = {
    "Dane poczatkowe...", "Wersja bazy:2.5 R&D",       "Pracownicy...",
    "Klienci...",         "Typy sprzetu oraz pola...", "Naprawy sprzetu..."};

// Runs a command through the shell; returns its exit status and fills out/err.
int RunCommand(const std::string& command, std::string* out = nullptr, std::string* err = nullptr);

}  // namespace fixora::test

namespace fixora::test {

// The private MariaDB server the test fixture started (FIXORA_MARIADB_STATE).
struct MariadbServer {
    std::string socket;
    std::string host;
    std::string port;
    std::string user;
    std::string password;
    std::string admin_user;
    std::string admin_password;
    std::string database;
};
MariadbServer LoadMariadbServer();
// Runs SQL as the server's administrator (test set-up only).
void ExecuteMariadbAdmin(const MariadbServer& server, const std::string& sql);

}  // namespace fixora::test
