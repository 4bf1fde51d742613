#include "sections.h"

namespace fixora {
namespace {

constexpr const char* kCustomersQuery =
    "select iId, sFName, sSName, sCompany, sNIP, sStreet, sAddrBuild, sAddrLoc, sCity, sPostal, "
    "sEmail, "
    "sEmail2, sPhone, sPhone2, sDescription FROM clients";
// The columns of kCustomersQuery.
enum CustomersColumn : int {
    kId,
    kFirstName,
    kSurname,
    kCompany,
    kNip,
    kStreet,
    kBuilding,
    kLocal,
    kCity,
    kPostal,
    kEmail,
    kEmail2,
    kPhone,
    kPhone2,
    kDescription,
    kColumns  // their number
};

// First name, one space, surname: the space also when either part is empty.
void AppendPerson(std::string& out, const SourceRow& row) {
    appendEscaped(out, row.text(kFirstName));
    out.push_back(' ');
    appendEscaped(out, row.text(kSurname));
}

void WriteAddress(ImportWriter& out, const SourceRow& row, bool is_business) {
    // Street, building, city and postal code make an address; the local number is optional.
    const bool complete = !row.text(kStreet).empty() && !row.text(kBuilding).empty() &&
                          !row.text(kCity).empty() && !row.text(kPostal).empty();
    out.Line(6, "<addresses>");
    if (complete) {
        out.Line(8, "<address>");
        out.Line(10, is_business ? "<kind>business</kind>" : "<kind>home</kind>");
        out.WriteEscapedElement(10, "street", row.text(kStreet));
        out.WriteElementWith(10, "building", [&](std::string& value) {
            appendEscaped(value, row.text(kBuilding));
            if (!row.text(kLocal).empty()) {
                value.push_back('/');
                appendEscaped(value, row.text(kLocal));
            }
        });
        out.WriteEscapedElement(10, "city", row.text(kCity));
        out.WriteEscapedElement(10, "postal_code", row.text(kPostal));
        out.Line(8, "</address>");
    }
    out.Line(6, "</addresses>");
}

void WritePhones(ImportWriter& out, const SourceRow& row) {
    const auto digits_of = [&](CustomersColumn column) {
        return [&row, column](std::string& value) { appendDigits(value, row.text(column)); };
    };
    if (hasDigits(row.text(kPhone))) {
        out.WriteElementWith(6, "phone", digits_of(kPhone));
        out.WriteElementWith(6, "phone2", digits_of(kPhone2));
    } else if (hasDigits(row.text(kPhone2))) {
        out.WriteElementWith(6, "phone", digits_of(kPhone2));
        out.Line(6, "<phone2></phone2>");
    } else {
        // Fixora Online needs a phone number; this placeholder marks the missing one.
        out.Line(6, "<phone>22 333 33 33</phone>");
        out.Line(6, "<phone2></phone2>");
    }
}

}  // namespace

void WriteCustomers(SectionContext& run) {
    ImportWriter& out = run.writer;
    run.PerformLog("Klienci...");
    out.Line(2, "<customers>");
    run.source.RunQuery(kCustomersQuery, kColumns, [&](const SourceRow& row) {
        // A tax number with at least one digit makes a business.
        const bool is_business = hasDigits(row.text(kNip));
        const bool has_company = !row.text(kCompany).empty();
        const auto person = [&row](std::string& value) { AppendPerson(value, row); };

        out.Line(4, "<customer>");
        out.WriteEscapedElement(6, "id", row.text(kId));
        if (is_business) {
            out.Line(6, "<kind>business</kind>");
            if (has_company) {
                out.WriteElementWith(6, "person", person);
                out.WriteEscapedElement(6, "name", row.text(kCompany));
            } else {
                out.Line(6, "<person></person>");
                out.WriteElementWith(6, "name", person);
            }
        } else {
            out.Line(6, "<kind>person</kind>");
            out.WriteElementWith(6, "person", person);
            out.WriteEscapedElement(6, "name", row.text(kCompany));
        }
        out.WriteElementWith(6, "nip",
                             [&](std::string& value) { appendDigits(value, row.text(kNip)); });
        WriteAddress(out, row, is_business);
        out.WriteEscapedElement(6, "email", row.text(kEmail));
        out.WriteEscapedElement(6, "email2", row.text(kEmail2));
        WritePhones(out, row);
        out.WriteEscapedElement(6, "remarks", row.text(kDescription));
        out.Line(6, "<created_at></created_at>");
        out.Line(6, "<deleted_at></deleted_at>");
        out.Line(4, "</customer>");
    });
    out.Line(2, "</customers>");
}

}  // namespace fixora
