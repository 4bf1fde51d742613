#pragma once

#include <functional>
#include <string>

#include "import_file.h"
#include "import_sink.h"
#include "source.h"
#include "status_table.h"

namespace fixora {

// The line the log draws between a complete export and the file's path.
inline const std::string kLogRule(54, '-');

// Appends one line to the log panel.
using LogFunction = std::function<void(const std::string&)>;
// The pulse (pulse.h) is called too each time a block of the import file (1 MiB) goes to
// the file's writer thread, and in each wait for it (ImportWriterThread).

// Writes the whole import file into folder (ImportFilePath; the window gives its working
// directory), reading DRUV through the connection bound last, and gives the path it
// wrote. Every failure is thrown, and nothing is logged for it here: a FileError when the
// import file could not be written, which the window shows as such; any other Error from
// reading DRUV. The import file is replaced only by a complete one.
std::string PerformExport(Source& source, const StatusTable& statuses, const std::string& folder,
                          const LogFunction& PerformLog, const PulseFunction& Pulse = {});
// The same with the export's moment given ("YYYY-MM-DD hh:nn:ss", local time).
std::string PerformExport(Source& source, const StatusTable& statuses, const std::string& folder,
                          const LogFunction& PerformLog, const std::string& now_s,
                          const PulseFunction& Pulse = {});

// The same export into sink, committed once complete; every failure is thrown, a file
// error too.
void ExportInto(ImportSink& sink, Source& source, const StatusTable& statuses,
                const LogFunction& PerformLog, const std::string& now_s);

}  // namespace fixora
