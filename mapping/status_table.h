#pragma once

#include <array>
#include <string>
#include <vector>

namespace fixora {

// Tells a view of the table (the main window's grid) what changed.
class StatusTableObserver {
  public:
    virtual ~StatusTableObserver() = default;
    virtual void TableAboutToReset() = 0;
    virtual void TableReset() = 0;
    virtual void CellChanged(int column, int row) = 0;
};

// The status mapping: text cells, row 0 the title row, data rows from 1, in the
// columns below. It holds the only copy of the mapping.
class StatusTable {
  public:
    enum Column : int {
        kIndicator,      // empty, the grid's row indicator
        kDruvId,         // the DRUV status id
        kDruvName,       // its description
        kFixoraId,       // the Fixora Online status id
        kFixoraCaption,  // its caption
        kColumns
    };

    // The title row and one empty data row, as before the first fill.
    StatusTable();

    int RowCount() const { return static_cast<int>(rows_.size()); }
    const std::string& Cell(int column, int row) const;
    void SetCell(int column, int row, std::string value);

    // Bulk changes: the observer sees one reset around them.
    void BeginUpdate();
    void EndUpdate();
    // Removes all data rows, keeping the title row.
    void ClearData();
    // Appends an empty data row and returns its index.
    int AddRow();

    void SetObserver(StatusTableObserver* observer) { observer_ = observer; }

  private:
    std::vector<std::array<std::string, kColumns>> rows_;
    StatusTableObserver* observer_ = nullptr;
    int update_depth_ = 0;
};

}  // namespace fixora
