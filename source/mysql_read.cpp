#include "mysql_read.h"

#include <cctype>
#include <memory>
#include <string_view>

namespace fixora {
namespace {

constexpr unsigned int kParseError = 1064;  // ER_PARSE_ERROR

// Case aside: Windows servers report engines and names as they were created.
bool IsInnodb(std::string_view engine) {
    constexpr std::string_view kInnodb = "innodb";
    if (engine.size() != kInnodb.size()) return false;
    for (std::size_t i = 0; i < engine.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(engine[i])) != kInnodb[i]) return false;
    return true;
}

// The tables' engines from information_schema (MySQL 5.0 on); a table it does not list
// (a name the server keeps in another case) counts as one without a snapshot.
bool AllInnodb(MysqlConnection& mysql, const std::vector<std::string>& tables) {
    std::string sql =
        "select TABLE_NAME, ENGINE from information_schema.TABLES where TABLE_SCHEMA = "
        "database() and TABLE_NAME in (";
    // The program's own table names: nothing from outside reaches the text.
    for (std::size_t i = 0; i < tables.size(); ++i) sql += (i ? ", '" : "'") + tables[i] + "'";
    sql += ")";
    const std::unique_ptr<Cursor> engines = mysql.Select(sql);
    CheckResultWidth(sql, 2, engines->Columns());
    SourceRow row;
    std::size_t innodb = 0;
    bool other = false;
    while (engines->Next(row)) {
        if (IsInnodb(row.text(1)))
            ++innodb;
        else
            other = true;
    }
    return !other && innodb == tables.size();
}

}  // namespace

ReadEnding MysqlConnection::StartSnapshot(const std::vector<std::string>& tables) {
    // Whether config.ini still holds these values is for "Dalej" to decide before; a
    // connection never reads config.ini.
    if (!Answers()) Open();
    return StartMysqlRead(*this, tables);
}

ReadEnding StartMysqlRead(MysqlConnection& mysql, const std::vector<std::string>& tables) {
    if (!AllInnodb(mysql, tables) && mysql.LockForReading(tables))
        return {"UNLOCK TABLES", "UNLOCK TABLES"};
    // The snapshot is consistent only under REPEATABLE READ, whatever the server's
    // default; set for this one transaction.
    mysql.Execute("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
    // READ ONLY came with MySQL 5.6.5 and MariaDB 10.0; older servers take the snapshot
    // without it (MySQL 4.1 on), which reads the same.
    if (!mysql.ExecuteUnless("START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY", kParseError))
        mysql.Execute("START TRANSACTION WITH CONSISTENT SNAPSHOT");
    return {};
}

}  // namespace fixora
