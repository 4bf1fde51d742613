#include "export/sections.h"

namespace fixora {

void WriteEmployees(SectionContext& run) {
    ImportWriter& out = run.writer;
    run.PerformLog("Pracownicy...");
    out.Line(2, "<employees>");
    run.source.RunQuery("select iId, sUser, bActive, iAccessLevel from users", [&](const SourceRow& row) {
        out.Line(4, "<employee>");
        out.WriteEscapedElement(6, "id", row.text(0));
        out.WriteEscapedElement(6, "name", row.text(1));
        out.Line(6, "<email></email>");
        out.Line(6, "<service_supplier_id></service_supplier_id>");
        out.Line(6, "<grants>");
        // Inactive users come along without grants; access level 0 is the administrator.
        if (row.text(2) == "1") {
            out.Line(8, row.text(3) == "0" ? "<grant>admin</grant>" : "<grant>employee</grant>");
        }
        out.Line(6, "</grants>");
        out.Line(6, "<created_at></created_at>");
        out.Line(6, "<deleted_at></deleted_at>");
        out.Line(4, "</employee>");
    });
    out.Line(2, "</employees>");
}

}  // namespace fixora
