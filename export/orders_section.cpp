#include <array>

#include "errors.h"
#include "sections.h"

namespace fixora {
namespace {

constexpr const char* kOrdersQuery =
    "select repairs.iId, sNum, iAddDate, iEndDate, sCost, sDefect, sSolution, sComment, iClientId, "
    "iSubmitterId, iTechnicanId, sHName, iHType, sField1, sField2, sField3, sField4, sField5, "
    "sField6, "
    "sField7, sField8, sField9, sField10, sField11, sField12, sField13, sField14, iStatus, "
    "iStoreStatus, "
    "iType from repairs left join hardware on (hardware.iId = repairs.iHardwareId)";

// The columns of kOrdersQuery.
enum OrdersColumn : int {
    kId,
    kNumber,
    kAddDate,
    kEndDate,
    kCost,
    kDefect,
    kSolution,
    kComment,
    kClientId,
    kSubmitterId,
    kTechnicianId,
    kHardwareName,
    kHardwareType,
    kField1,
    kField2,
    kSerial,  // sField3 is the serial number, not a custom field
    kField4,
    kField5,
    kField6,
    kField7,
    kField8,
    kField9,
    kField10,
    kField11,
    kField12,
    kField13,
    kField14,
    kStatus,
    kStoreStatus,
    kType,
    kColumns  // their number
};

struct CustomField {
    OrdersColumn column;
    const char* id;
};

// The custom fields, in the order of the import file.
constexpr std::array<CustomField, 13> kCustomFields = {{
    {kField1, "sField1"},
    {kField2, "sField2"},
    {kField4, "sField4"},
    {kField5, "sField5"},
    {kField6, "sField6"},
    {kField7, "sField7"},
    {kField8, "sField8"},
    {kField9, "sField9"},
    {kField10, "sField10"},
    {kField11, "sField11"},
    {kField12, "sField12"},
    {kField13, "sField13"},
    {kField14, "sField14"},
}};

// One custom field block: "<field>", the id line and "<value>" before the value,
// "</value>" and "</field>" after it.
struct FieldBlock {
    OrdersColumn column;
    std::string before_value;
    std::string after_value;
};

// The thirteen custom field ids are the same for every order, so everything of a
// block but its value is composed once.
std::array<FieldBlock, kCustomFields.size()> MakeFieldBlocks() {
    std::array<FieldBlock, kCustomFields.size()> blocks;
    for (std::size_t n = 0; n < kCustomFields.size(); ++n) {
        blocks[n] = {
            kCustomFields[n].column,
            ImportWriter::LineText(8, "<field>") +
                ImportWriter::LineText(11, "<id>" + escape(kCustomFields[n].id) + "</id>") +
                ImportWriter::StartTagText(11, "value"),
            ImportWriter::EndTagText("value") + ImportWriter::LineText(8, "</field>")};
    }
    return blocks;
}

// emptyIfZero(escape(id)) into out, which is empty: employee 0 is DRUV's "nobody". The
// test is on the escaped text, which has dropped what XML cannot carry.
void AppendEmployeeId(std::string& out, std::string_view id) {
    appendEscaped(out, id);
    // In place: out is the writer's value buffer, whose room serves every later value.
    clearIfZero(out);
}

using FieldBlocks = std::array<FieldBlock, kCustomFields.size()>;

// One order. date_column is set to the date column about to be converted, so that a
// refused date can be named without any cost to the rows that convert.
void WriteOrder(ImportWriter& out, const SourceRow& row, const StatusLookup& statuses,
                const FieldBlocks& field_blocks, std::string& started_at,
                const char*& date_column) {
    out.Line(4, "<order>");
    out.WriteEscapedElement(6, "id", row.text(kId));
    out.WriteElementWith(6, "rma", [&](std::string& value) {
        value.append("DRUV/");
        appendEscaped(value, row.text(kId));
        if (!row.text(kNumber).empty()) {
            value.push_back('/');
            appendEscaped(value, row.text(kNumber));
        }
    });
    out.WriteElement(6, "status_id", statuses.MapStatus(row.text(kStatus), row.text(kStoreStatus)));
    started_at.clear();
    date_column = "iAddDate";
    appendFormatDate(started_at, row.text(kAddDate));
    out.WriteElement(6, "started_at", started_at);
    date_column = "iEndDate";
    out.WriteElementWith(6, "finish_date_estimated",
                         [&](std::string& value) { appendFormatDate(value, row.text(kEndDate)); });
    out.WriteElementWith(6, "price_estimated",
                         [&](std::string& value) { appendDigits(value, row.text(kCost)); });
    out.WriteEscapedElement(6, "issue", row.text(kDefect));
    out.Line(6, "<repair_actions>");
    if (!row.text(kSolution).empty()) {
        out.Line(8, "<repair_action>");
        out.WriteEscapedElement(10, "remarks", row.text(kSolution));
        out.Line(8, "</repair_action>");
    }
    out.Line(6, "</repair_actions>");
    out.WriteEscapedElement(6, "remarks", row.text(kComment));
    out.WriteEscapedElement(6, "customer_id", row.text(kClientId));
    out.WriteElementWith(6, "creator_employee_id", [&](std::string& value) {
        AppendEmployeeId(value, row.text(kSubmitterId));
    });
    out.WriteElementWith(6, "assigned_employee_id", [&](std::string& value) {
        AppendEmployeeId(value, row.text(kTechnicianId));
    });
    out.Line(6, "<vendor>Nie określony</vendor>");
    out.WriteEscapedElement(6, "model", row.text(kHardwareName));
    out.WriteEscapedElement(6, "serial", row.text(kSerial));
    out.WriteEscapedElement(6, "kind", row.text(kHardwareType));
    out.Line(6, row.text(kType) == "1" ? "<warranty>1</warranty>" : "<warranty>0</warranty>");
    out.Line(6, "<fields>");
    for (const FieldBlock& block : field_blocks) {
        out.WriteEscapedBetween(block.before_value, row.text(block.column), block.after_value);
    }
    out.Line(6, "</fields>");
    out.WriteElement(6, "created_at", started_at);
    out.Line(6, "<deleted_at></deleted_at>");
    out.Line(4, "</order>");
}

}  // namespace

void WriteOrders(SectionContext& run) {
    ImportWriter& out = run.writer;
    static const FieldBlocks field_blocks = MakeFieldBlocks();
    std::string started_at;
    const char* date_column = "";
    long row_number = 0;

    run.PerformLog("Naprawy sprzetu...");
    out.Line(2, "<orders>");
    run.source.RunQuery(kOrdersQuery, kColumns, [&](const SourceRow& row) {
        ++row_number;
        try {
            WriteOrder(out, row, run.statuses, field_blocks, started_at, date_column);
        } catch (const ConversionError& refused) {
            // Dates are the only conversions of an order: name the order and the date.
            throw InRecord(refused, RecordName({"naprawa", row.text(kId), row_number}),
                           date_column);
        }
    });
    out.Line(2, "</orders>");
}

}  // namespace fixora
