/*
 * Keeps the status mapping as rows of five text cells and reports changes to at most one observer.
 * Single writes report CellChanged; ClearData, AddRow and any caller's own bracketing report one
 * TableAboutToReset/TableReset pair, which only the outermost BeginUpdate and EndUpdate send,
 * since update_depth_ counts the nesting.
 */
#include "status_table.h"

#include "errors.h"

namespace fixora {

StatusTable::StatusTable() {
    rows_.push_back({"", "Id", "Status DRUV", "Id", "Status Fixora online"});
    rows_.emplace_back();
}

const std::string& StatusTable::Cell(int column, int row) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= kColumns) throw ListIndexError();
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void StatusTable::SetCell(int column, int row, std::string value) {
    if (row < 0 || row >= RowCount() || column < 0 || column >= kColumns) throw ListIndexError();
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = std::move(value);
    // Writes between BeginUpdate and EndUpdate send no CellChanged; the closing TableReset covers
    // them.
    if (observer_ && update_depth_ == 0) observer_->CellChanged(column, row);
}

void StatusTable::BeginUpdate() {
    if (update_depth_++ == 0 && observer_) observer_->TableAboutToReset();
}

void StatusTable::EndUpdate() {
    if (--update_depth_ == 0 && observer_) observer_->TableReset();
}

void StatusTable::ClearData() {
    BeginUpdate();
    rows_.resize(1);
    EndUpdate();
}

int StatusTable::AddRow() {
    BeginUpdate();
    rows_.emplace_back();
    EndUpdate();
    return RowCount() - 1;
}

}  // namespace fixora
