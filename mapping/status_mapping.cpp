#include "status_mapping.h"

#include <array>
#include <cstdint>
#include <string>

#include "errors.h"
#include "fixora_statuses.h"

namespace fixora {
namespace {

// A DRUV status and the chooser's row it usually becomes. caption, when given, is shown
// instead of the row's own.
struct Proposal {
    std::int32_t druv_id;
    FixoraRow row;
    const char* caption = nullptr;
};

// DRUV's built-in statuses and what they usually become.
constexpr std::array<Proposal, 7> kProposals = {{
    {0, FixoraRow::New},
    {1, FixoraRow::InRepair},
    {2, FixoraRow::InRepair},
    {3, FixoraRow::AwaitingParts},
    {4, FixoraRow::Cancelled},
    {5, FixoraRow::DoneAwaitingPickup},
    // Fixora Online's id 40, under DRUV's own wording for it rather than the chooser's.
    {6, FixoraRow::NeedsConfirmation, "Oczekuje na decyzję klienta"},
}};

constexpr const char* kStatusesQuery = "select iStatusId, sDescription from statusesconf";
// The columns of kStatusesQuery.
enum StatusesColumn : int { kStatusId, kDescription, kColumns };

// Hardware handed back to the customer: picked up, whatever its repair's status.
constexpr std::string_view kHandedBack = "6";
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
                const FixoraStatus& status = StatusOf(proposal.row);
                proposal_id = std::to_string(status.id);
                proposal_caption = proposal.caption ? proposal.caption : status.caption;
            }
        }
        table.SetCell(StatusTable::kFixoraId, r, proposal_id);
        table.SetCell(StatusTable::kFixoraCaption, r, proposal_caption);
    });
}

StatusLookup::StatusLookup(const StatusTable& table)
    : picked_up_(std::to_string(StatusOf(FixoraRow::PickedUp).id)) {
    // Later rows overwrite earlier ones: the last matching row wins.
    for (int i = 1; i < table.RowCount(); ++i) {
        by_druv_id_[table.Cell(StatusTable::kDruvId, i)] = table.Cell(StatusTable::kFixoraId, i);
    }
}

std::string_view StatusLookup::MapStatus(std::string_view druv_repair_status,
                                         std::string_view druv_hw_status) const {
    if (druv_hw_status == kHandedBack) return picked_up_;
    const auto found = by_druv_id_.find(druv_repair_status);
    return found == by_druv_id_.end() ? kNoMapping : found->second;
}

}  // namespace fixora
