#include "sections.h"

namespace fixora {
namespace {

constexpr const char* kFieldsQuery = "select sName, sValue, bRequired from fieldsconf";
// The columns of kFieldsQuery.
enum FieldsColumn : int { kName, kValue, kRequired, kColumns };

}  // namespace

void WriteFields(SectionContext& run) {
    ImportWriter& out = run.writer;
    out.Line(2, "<fields>");
    run.source.RunQuery(kFieldsQuery, kColumns, [&](const SourceRow& row) {
        // sField3 holds the serial number, exported with each order instead.
        if (row.text(kName) == "sField3") return;
        out.Line(4, "<field>");
        out.WriteEscapedElement(6, "id", row.text(kName));
        out.Line(6, "<subject_type>order</subject_type>");
        out.Line(6, "<kind></kind>");
        out.Line(6, "<internal>0</internal>");
        out.WriteElementWith(6, "name", [&](std::string& value) {
            if (row.text(kValue).empty()) {
                value.append("Pole ");
                appendEscaped(value, row.text(kName));
            } else {
                appendEscaped(value, row.text(kValue));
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
