#pragma once

#include <string>

#include "export_run.h"
#include "import_writer.h"
#include "source.h"
#include "status_mapping.h"

namespace fixora {

// What every section of one export run works with.
struct SectionContext {
    Source& source;
    ImportWriter& writer;
    const LogFunction& PerformLog;
    const std::string& now_s;
    const StatusLookup& statuses;
};

void WriteHeader(SectionContext& run);
void WriteEmployees(SectionContext& run);
void WriteCustomers(SectionContext& run);
void WriteDictionaries(SectionContext& run);
void WriteFields(SectionContext& run);
void WriteOrders(SectionContext& run);

}  // namespace fixora
