#include "export/sections.h"

namespace fixora {

void WriteFields(SectionContext& run) {
    ImportWriter& out = run.writer;
    out.Line(2, "<fields>");
    run.source.RunQuery("select sName, sValue, bRequired from fieldsconf", [&](const SourceRow& row) {
        // sField3 holds the serial number, exported with each order instead.
        if (row.text(0) == "sField3") return;
        out.Line(4, "<field>");
        out.WriteEscapedElement(6, "id", row.text(0));
        out.Line(6, "<subject_type>order</subject_type>");
        out.Line(6, "<kind></kind>");
        out.Line(6, "<internal>0</internal>");
        out.WriteElementWith(6, "name", [&](std::string& value) {
            if (row.text(1).empty()) {
                value.append("Pole ");
                appendEscaped(value, row.text(0));
            } else {
                appendEscaped(value, row.text(1));
            }
        });
        out.Line(6, "<input_type>text</input_type>");
        out.Line(6, "<required>0</required>");
        out.Line(6, "<created_at></created_at>");
        out.Line(6, "<deleted_at></deleted_at>");
        out.Line(4, "</field>");
    });
    out.Line(2, "</fields>");
}

}  // namespace fixora
