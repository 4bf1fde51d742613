#include "sections.h"

namespace fixora {
namespace {

constexpr const char* kVersionQuery = "select sVersion from version order by iDate desc limit 1";
// The columns of kVersionQuery.
enum VersionColumn : int { kVersion, kColumns };

}  // namespace

void WriteHeader(SectionContext& run) {
    ImportWriter& out = run.writer;
    run.PerformLog("Dane poczatkowe...");
    out.Line(2, "<header>");
    out.Line(4, "<xml_version>1</xml_version>");
    out.Line(4, "<import_app>fixora-druv-export</import_app>");
    out.Line(4, "<import_app_version>1</import_app_version>");
    out.Line(4, "<app>druv</app>");
    run.source.RunFirstRow(kVersionQuery, kColumns, [&](const SourceRow& row) {
        run.PerformLog("Wersja bazy:" + std::string(row.text(kVersion)));
        out.WriteEscapedElement(4, "app_version", row.text(kVersion));
    });
    out.Line(2, "</header>");
}

}  // namespace fixora
