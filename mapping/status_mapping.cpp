#include "status_mapping.h"

#include <array>
#include <cstdint>
#include <string>

#include "errors.h"

namespace fixora {
namespace {

struct Proposal {
    std::int32_t druv_id;
    const char* fixora_id;
    const char* caption;
};

// DRUV's built-in statuses and what they usually become.
constexpr std::array<Proposal, 7> kProposals = {{
    {0, "30", "Nowe, oczekuje na diagnozę"},
    {1, "60", "W trakcie naprawy"},
    {2, "60", "W trakcie naprawy"},
    {3, "70", "Czeka na podzespoly serwisowe"},
    {4, "91", "Anulowane"},
    {5, "100", "Zakończone, czeka na odbiór"},
    {6, "40", "Oczekuje na decyzję klienta"},
}};

constexpr const char* kStatusesQuery = "select iStatusId, sDescription from statusesconf";
// The columns of kStatusesQuery.
enum StatusesColumn : int { kStatusId, kDescription, kColumns };

constexpr std::string_view kPickedUp = "110";
constexpr std::string_view kNoMapping = "-1";

// Repaints resume also when the fill fails half-way.
class UpdateGuard {
  public:
    explicit UpdateGuard(StatusTable& table) : table_(table) { table_.BeginUpdate(); }
    ~UpdateGuard() { table_.EndUpdate(); }
    UpdateGuard(const UpdateGuard&) = delete;
    UpdateGuard& operator=(const UpdateGuard&) = delete;

  private:
    StatusTable& table_;
};

}  // namespace

void PopulateStatusGrid(Source& source, StatusTable& table) {
    UpdateGuard guard(table);
    table.ClearData();
    // An unknown DRUV id keeps the proposal of the row before it.
    std::string proposal_id;
    std::string proposal_caption;
    source.RunQuery(kStatusesQuery, kColumns, [&](const SourceRow& row) {
        const int r = table.AddRow();
        table.SetCell(StatusTable::kDruvId, r, std::string(row.text(kStatusId)));
        table.SetCell(StatusTable::kDruvName, r, std::string(row.text(kDescription)));
        std::int32_t druv_id = 0;
        try {
            druv_id = row.integer(kStatusId);
        } catch (const ConversionError& refused) {
            // The id itself is the bad value: the row of the grid, where it now shows, names it.
            throw InRecord(refused, "status w wierszu " + std::to_string(r), "iStatusId");
        }
        for (const Proposal& proposal : kProposals) {
            if (proposal.druv_id == druv_id) {
                proposal_id = proposal.fixora_id;
                proposal_caption = proposal.caption;
            }
        }
        table.SetCell(StatusTable::kFixoraId, r, proposal_id);
        table.SetCell(StatusTable::kFixoraCaption, r, proposal_caption);
    });
}

std::string MapStatus(const StatusTable& table, std::string_view druv_repair_status,
                      std::string_view druv_hw_status) {
    return std::string(StatusLookup(table).MapStatus(druv_repair_status, druv_hw_status));
}

StatusLookup::StatusLookup(const StatusTable& table) {
    // Later rows overwrite earlier ones: the last matching row wins.
    for (int i = 1; i < table.RowCount(); ++i) {
        by_druv_id_[table.Cell(StatusTable::kDruvId, i)] = table.Cell(StatusTable::kFixoraId, i);
    }
}

std::string_view StatusLookup::MapStatus(std::string_view druv_repair_status,
                                         std::string_view druv_hw_status) const {
    if (druv_hw_status == "6") return kPickedUp;
    const auto found = by_druv_id_.find(druv_repair_status);
    return found == by_druv_id_.end() ? kNoMapping : found->second;
}

}  // namespace fixora
