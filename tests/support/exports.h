#pragma once

#include <cstddef>
#include <string>

#include "export_run.h"
#include "import_sink.h"
#include "source.h"
#include "status_table.h"

namespace fixora::test {

// The tests' exports, at the moment the expected files use (kExportMoment).

// A log that keeps nothing.
inline const LogFunction kNoLog = [](const std::string&) {};

// The export into folder, as the window's "Dalej" into its working directory: the path
// written. Every failure is thrown, a file error as FileError.
std::string Export(Source& source, const StatusTable& statuses, const std::string& folder,
                   const LogFunction& log = kNoLog);

// The import file's bytes as they reach the sink, in the pieces the writer hands over.
class MemorySink : public ImportSink {
  public:
    void Write(const char* data, std::size_t size) override;
    void Commit() override;

    const std::string& bytes() const { return bytes_; }
    bool committed() const { return committed_; }
    int writes() const { return writes_; }

  private:
    std::string bytes_;
    bool committed_ = false;
    int writes_ = 0;
};

// The export into a memory sink: the bytes it committed. Throws std::logic_error when the
// export ended without committing them.
std::string ExportIntoMemory(MemorySink& sink, Source& source, const StatusTable& statuses,
                             const LogFunction& log = kNoLog);
std::string ExportIntoMemory(Source& source, const StatusTable& statuses,
                             const LogFunction& log = kNoLog);

}  // namespace fixora::test
