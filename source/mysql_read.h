#pragma once

#include <string>
#include <vector>

#include "connection.h"
#include "mysql_connection.h"

namespace fixora {

// Starts one read of tables on a MySQL or MariaDB server, so that the export sees them as
// of one moment, and tells how it ends. Every table InnoDB: a consistent snapshot, which
// DRUV's saves do not wait for. Any other engine (MyISAM, the default before MySQL 5.5.5)
// has no snapshot: the tables are locked for reading, as mysqldump does, and DRUV's saves
// wait until the export ends; a user who may not lock them reads without (as DRUV's
// snapshot covers only its InnoDB tables then).
ReadEnding StartMysqlRead(MysqlConnection& mysql, const std::vector<std::string>& tables);

}  // namespace fixora
