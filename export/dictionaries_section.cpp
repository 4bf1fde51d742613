#include "sections.h"

namespace fixora {
namespace {

constexpr const char* kEquipmentTypesQuery =
    "select iTypeId, sDescription, bVisible from typesconf";
// The columns of kEquipmentTypesQuery.
enum EquipmentTypesColumn : int { kTypeId, kDescription, kVisible, kColumns };

}  // namespace

void WriteDictionaries(SectionContext& run) {
    ImportWriter& out = run.writer;
    run.PerformLog("Typy sprzetu oraz pola...");
    out.Line(2, "<dictionaries>");
    // Orders whose equipment type is unknown point at this entry.
    out.Line(4, "<dictionary>");
    out.Line(6, "<id>0</id>");
    out.Line(6, "<kind>order</kind>");
    out.Line(6, "<name>Nieprzypisany</name>");
    out.Line(6, "<created_at></created_at>");
    out.Line(6, "<deleted_at></deleted_at>");
    out.Line(4, "</dictionary>");
    run.source.RunQuery(kEquipmentTypesQuery, kColumns, [&](const SourceRow& row) {
        out.Line(4, "<dictionary>");
        out.WriteEscapedElement(6, "id", row.text(kTypeId));
        out.Line(6, "<kind>order</kind>");
        out.WriteEscapedElement(6, "name", row.text(kDescription));
        out.Line(6, "<created_at></created_at>");
        // A hidden equipment type is deleted as of this export.
        if (row.text(kVisible) == "1") {
            out.Line(6, "<deleted_at></deleted_at>");
        } else {
            out.WriteElement(6, "deleted_at", run.now_s);
        }
        out.Line(4, "</dictionary>");
    });
    out.Line(2, "</dictionaries>");
}

}  // namespace fixora
