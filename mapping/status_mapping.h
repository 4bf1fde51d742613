#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "source.h"
#include "status_table.h"

namespace fixora {

// Refills the table from DRUV's statusesconf, each row with its proposed
// Fixora Online status. Rows filled before a failure stay.
void PopulateStatusGrid(Source& source, StatusTable& table);

// The export's status mapping, from the table as it is when made: read once instead of
// scanned per order. Valid while the table does not change.
class StatusLookup {
  public:
    explicit StatusLookup(const StatusTable& table);
    // The Fixora Online status id of an order: that of "Odebrane" (110) when the hardware
    // status is "6", else the Fixora Online id of the last row whose DRUV id equals the
    // repair status, else "-1".
    std::string_view MapStatus(std::string_view druv_repair_status,
                               std::string_view druv_hw_status) const;

  private:
    std::string picked_up_;
    std::unordered_map<std::string_view, std::string_view> by_druv_id_;
};

}  // namespace fixora
