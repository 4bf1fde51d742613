#include "export_run.h"

#include "conversions.h"
#include "file_replacement.h"
#include "import_writer.h"
#include "import_writer_thread.h"
#include "sections.h"
#include "status_mapping.h"

namespace fixora {
namespace {

// Every table that the sections below read, for the one read that holds them. A table
// missing here fails the export on a MyISAM database ("was not locked with LOCK TABLES").
const std::vector<std::string> kExportTables = {"version",    "users",   "clients", "typesconf",
                                                "fieldsconf", "repairs", "hardware"};

}  // namespace

std::string PerformExport(Source& source, const StatusTable& statuses, const std::string& folder,
                          const LogFunction& PerformLog, const PulseFunction& Pulse) {
    return PerformExport(source, statuses, folder, PerformLog, LocalNow(), Pulse);
}

std::string PerformExport(Source& source, const StatusTable& statuses, const std::string& folder,
                          const LogFunction& PerformLog, const std::string& now_s,
                          const PulseFunction& Pulse) {
    std::string path = ImportFilePath(folder);
    FileReplacement file(path);
    // Destroyed first: without a commit its thread has ended before the file is discarded.
    ImportWriterThread writer(file, Pulse);
    ExportInto(writer, source, statuses, PerformLog, now_s);
    return path;
}

void ExportInto(ImportSink& sink, Source& source, const StatusTable& statuses,
                const LogFunction& PerformLog, const std::string& now_s) {
    const StatusLookup lookup(statuses);
    ImportWriter writer(sink);
    SectionContext run{source, writer, PerformLog, now_s, lookup};
    writer.Line(0, R"(<?xml version="1.0" encoding="UTF-8"?>)");
    writer.Line(0, "<import>");
    {
        // One read for every section: an order's customer is in the same file even
        // when DRUV saves a new client and its repair in the middle of the export.
        ReadSnapshot snapshot(source, kExportTables);
        WriteHeader(run);
        WriteEmployees(run);
        WriteCustomers(run);
        WriteDictionaries(run);
        WriteFields(run);
        WriteOrders(run);
        snapshot.End();
    }
    writer.Line(0, "</import>");
    writer.Commit();
}

}  // namespace fixora
