#pragma once

#include <functional>
#include <optional>
#include <string>

#include "import_sink.h"
#include "source.h"
#include "status_table.h"

namespace fixora {

// Declared, not included: errors.h would show common/ to every user of this header.
class FileError;

inline constexpr const char* kImportFileName = "fixora-online-import.xml";
// The line the log draws between a complete export and the file's path.
inline const std::string kLogRule(54, '-');

// Appends one line to the log panel.
using LogFunction = std::function<void(const std::string&)>;
// The pulse (pulse.h) is called too each time a block of the import file (1 MiB) goes to
// the file's writer thread, and in each wait for it (ImportWriterThread).

// Writes the whole import file into folder (the window gives its working directory),
// reading DRUV through the connection bound last, and gives the path it wrote. A file
// error is logged as one line and gives none; every other failure is thrown. The import
// file is replaced only by a complete one.
std::optional<std::string> PerformExport(Source& source, const StatusTable& statuses,
                                         const std::string& folder, const LogFunction& PerformLog,
                                         const PulseFunction& Pulse = {});
// The same with the export's moment given ("YYYY-MM-DD hh:nn:ss", local time).
std::optional<std::string> PerformExport(Source& source, const StatusTable& statuses,
                                         const std::string& folder, const LogFunction& PerformLog,
                                         const std::string& now_s, const PulseFunction& Pulse = {});

// The log line of a file error, as PerformExport writes it.
std::string FileErrorLine(const FileError& error);

// The same export into sink, committed once complete; every failure is thrown, a file
// error too.
void ExportInto(ImportSink& sink, Source& source, const StatusTable& statuses,
                const LogFunction& PerformLog, const std::string& now_s);

}  // namespace fixora
