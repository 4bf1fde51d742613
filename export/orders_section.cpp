#include <array>

#include "export/sections.h"

namespace fixora {
namespace {

constexpr const char* kOrdersQuery =
    "select repairs.iId, sNum, iAddDate, iEndDate, sCost, sDefect, sSolution, sComment, iClientId, "
    "iSubmitterId, iTechnicanId, sHName, iHType, sField1, sField2, sField3, sField4, sField5, sField6, "
    "sField7, sField8, sField9, sField10, sField11, sField12, sField13, sField14, iStatus, iStoreStatus, "
    "iType from repairs left join hardware on (hardware.iId = repairs.iHardwareId)";

constexpr int kFirstFieldColumn = 12;  // column of sField1 is 12 + 1
constexpr int kSerialField = 3;        // sField3 is the serial number, not a custom field

// One custom field block: "<field>", the id line and "<value>" before the value,
// "</value>" and "</field>" after it.
struct FieldBlock {
    int column;
    std::string before_value;
    std::string after_value;
};

// The thirteen custom field ids are the same for every order, so everything of a
// block but its value is composed once.
std::array<FieldBlock, 13> MakeFieldBlocks() {
    std::array<FieldBlock, 13> blocks;
    std::size_t n = 0;
    for (int i = 1; i <= 14; ++i) {
        const std::string fieldname = "sField" + std::to_string(i);
        if (i == kSerialField) continue;
        blocks[n++] = {kFirstFieldColumn + i,
                       ImportWriter::LineText(8, "<field>") +
                           ImportWriter::LineText(11, "<id>" + escape(fieldname) + "</id>") +
                           ImportWriter::StartTagText(11, "value"),
                       ImportWriter::EndTagText("value") + ImportWriter::LineText(8, "</field>")};
    }
    return blocks;
}

// emptyIfZero(escape(id)) into out, which is empty: employee 0 is DRUV's "nobody". The
// test is on the escaped text, which has dropped what XML cannot carry.
void AppendEmployeeId(std::string& out, std::string_view id) {
    appendEscaped(out, id);
    if (out == "0") out.clear();
}

}  // namespace

void WriteOrders(SectionContext& run) {
    ImportWriter& out = run.writer;
    static const std::array<FieldBlock, 13> field_blocks = MakeFieldBlocks();
    std::string started_at;

    run.PerformLog("Naprawy sprzetu...");
    out.Line(2, "<orders>");
    run.source.RunQuery(kOrdersQuery, [&](const SourceRow& row) {
        out.Line(4, "<order>");
        out.WriteEscapedElement(6, "id", row.text(0));
        out.WriteElementWith(6, "rma", [&](std::string& value) {
            value.append("DRUV/");
            appendEscaped(value, row.text(0));
            if (!row.text(1).empty()) {
                value.push_back('/');
                appendEscaped(value, row.text(1));
            }
        });
        out.WriteElement(6, "status_id", run.statuses.MapStatus(row.text(27), row.text(28)));
        started_at.clear();
        appendFormatDate(started_at, row.text(2));
        out.WriteElement(6, "started_at", started_at);
        out.WriteElementWith(6, "finish_date_estimated",
                             [&](std::string& value) { appendFormatDate(value, row.text(3)); });
        out.WriteElementWith(6, "price_estimated", [&](std::string& value) { appendDigits(value, row.text(4)); });
        out.WriteEscapedElement(6, "issue", row.text(5));
        out.Line(6, "<repair_actions>");
        if (!row.text(6).empty()) {
            out.Line(8, "<repair_action>");
            out.WriteEscapedElement(10, "remarks", row.text(6));
            out.Line(8, "</repair_action>");
        }
        out.Line(6, "</repair_actions>");
        out.WriteEscapedElement(6, "remarks", row.text(7));
        out.WriteEscapedElement(6, "customer_id", row.text(8));
        out.WriteElementWith(6, "creator_employee_id", [&](std::string& value) { AppendEmployeeId(value, row.text(9)); });
        out.WriteElementWith(6, "assigned_employee_id", [&](std::string& value) { AppendEmployeeId(value, row.text(10)); });
        out.Line(6, "<vendor>Nie określony</vendor>");
        out.WriteEscapedElement(6, "model", row.text(11));
        out.WriteEscapedElement(6, "serial", row.text(kFirstFieldColumn + kSerialField));
        out.WriteEscapedElement(6, "kind", row.text(12));
        out.Line(6, row.text(29) == "1" ? "<warranty>1</warranty>" : "<warranty>0</warranty>");
        out.Line(6, "<fields>");
        for (const FieldBlock& block : field_blocks) {
            out.WriteEscapedBetween(block.before_value, row.text(block.column), block.after_value);
        }
        out.Line(6, "</fields>");
        out.WriteElement(6, "created_at", started_at);
        out.Line(6, "<deleted_at></deleted_at>");
        out.Line(4, "</order>");
    });
    out.Line(2, "</orders>");
}

}  // namespace fixora
