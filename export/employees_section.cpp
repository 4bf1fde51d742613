#include "sections.h"

namespace fixora {
namespace {

constexpr const char* kEmployeesQuery = "select iId, sUser, bActive, iAccessLevel from users";
// The columns of kEmployeesQuery.
enum EmployeesColumn : int { kId, kUser, kActive, kAccessLevel, kColumns };

}  // namespace

void WriteEmployees(SectionContext& run) {
    ImportWriter& out = run.writer;
    run.PerformLog("Pracownicy...");
    out.Line(2, "<employees>");
    run.source.RunQuery(kEmployeesQuery, kColumns, [&](const SourceRow& row) {
        out.Line(4, "<employee>");
        out.WriteEscapedElement(6, "id", row.text(kId));
        out.WriteEscapedElement(6, "name", row.text(kUser));
        out.Line(6, "<email></email>");
        out.Line(6, "<service_supplier_id></service_supplier_id>");
        out.Line(6, "<grants>");
        // Inactive users come along without grants; access level 0 is the administrator.
        if (row.text(kActive) == "1") {
            out.Line(8, row.text(kAccessLevel) == "0" ? "<grant>admin</grant>"
                                                      : "<grant>employee</grant>");
        }
        out.Line(6, "</grants>");
        out.Line(6, "<created_at></created_at>");
        out.Line(6, "<deleted_at></deleted_at>");
        out.Line(4, "</employee>");
    });
    out.Line(2, "</employees>");
}

}  // namespace fixora
