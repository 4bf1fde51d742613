#pragma once

#include <functional>
#include <string>

#include "mapping/status_table.h"
#include "source/source.h"

namespace fixora {

inline constexpr const char* kImportFileName = "fixora-online-import.xml";

// Appends one line to the log panel.
using LogFunction = std::function<void(const std::string&)>;

// The working directory and the import file's name.
std::string ImportFilePath();

// Writes the whole import file into the working directory, reading DRUV through
// the connection bound last. A file error is logged as one line and gives false;
// every other failure is thrown. The import file is replaced only by a complete one.
bool PerformExport(Source& source, const StatusTable& statuses, const LogFunction& PerformLog);
// The same with the export's moment given ("YYYY-MM-DD hh:nn:ss", local time).
bool PerformExport(Source& source, const StatusTable& statuses, const LogFunction& PerformLog,
                   const std::string& now_s);

}  // namespace fixora
