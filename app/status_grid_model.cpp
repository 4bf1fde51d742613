/*
 * Adapts a StatusTable to Qt's item view, reading cells in place. Construction registers the model
 * as the table's observer and destruction unregisters it, so the table's reset and cell notices
 * become Qt's reset, dataChanged and headerDataChanged signals; the model must not outlive the
 * table.
 */
#include "status_grid_model.h"

#include "display_text.h"

namespace fixora {

StatusGridModel::StatusGridModel(StatusTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {
    table_.SetObserver(this);
}

StatusGridModel::~StatusGridModel() { table_.SetObserver(nullptr); }

int StatusGridModel::rowCount(const QModelIndex& parent) const {
    // Excludes the title row: a table of 5 rows gives 4 model rows; the table is flat, so a valid
    // parent has none.
    return parent.isValid() ? 0 : table_.RowCount() - 1;
}

int StatusGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : StatusTable::kColumns;
}

QVariant StatusGridModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    // DRUV's status descriptions among them, shown as the log shows them.
    return ShownQString(table_.Cell(index.column(), TableRow(index.row())));
}

QVariant StatusGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0) return {};
    if (orientation == Qt::Horizontal) {
        if (section >= StatusTable::kColumns) return {};
        return QString::fromStdString(table_.Cell(section, 0));
    }
    if (section >= rowCount()) return {};
    return QString::fromStdString(table_.Cell(StatusTable::kIndicator, TableRow(section)));
}

Qt::ItemFlags StatusGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Cells are never edited in the grid; only the chooser writes them.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void StatusGridModel::TableAboutToReset() { beginResetModel(); }

void StatusGridModel::TableReset() { endResetModel(); }

void StatusGridModel::CellChanged(int column, int row) {
    // Row 0 holds column titles; for other rows, table row 3 is model row 2, and an indicator
    // change also refreshes that row's vertical header.
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, column, column);
        return;
    }
    const QModelIndex cell = index(ModelRow(row), column);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
    if (column == StatusTable::kIndicator)
        emit headerDataChanged(Qt::Vertical, ModelRow(row), ModelRow(row));
}

}  // namespace fixora
