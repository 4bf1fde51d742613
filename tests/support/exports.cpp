/*
 * Runs the export at the fixed kExportMoment, either into a folder or into an in-memory sink.
 * MemorySink records the bytes it is handed and throws std::logic_error on any write after its
 * commit or on a second commit. ExportIntoMemory then checks that a commit happened before
 * returning the bytes.
 */
#include "exports.h"

#include <stdexcept>

#include "expected_run.h"

namespace fixora::test {

std::string Export(Source& source, const StatusTable& statuses, const std::string& folder,
                   const LogFunction& log) {
    return PerformExport(source, statuses, folder, log, kExportMoment);
}

void MemorySink::Write(const char* data, std::size_t size) {
    // A file's bytes after its commit would be lost.
    if (committed_) throw std::logic_error("a write after the commit");
    // writes_ counts calls, not bytes, so a test can see how many pieces the writer handed over.
    bytes_.append(data, size);
    ++writes_;
}

void MemorySink::Commit() {
    if (committed_) throw std::logic_error("a second commit");
    committed_ = true;
}

std::string ExportIntoMemory(MemorySink& sink, Source& source, const StatusTable& statuses,
                             const LogFunction& log) {
    ExportInto(sink, source, statuses, log, kExportMoment);
    if (!sink.committed()) throw std::logic_error("the export did not commit its bytes");
    return sink.bytes();
}

std::string ExportIntoMemory(Source& source, const StatusTable& statuses, const LogFunction& log) {
    MemorySink sink;
    return ExportIntoMemory(sink, source, statuses, log);
}

}  // namespace fixora::test
