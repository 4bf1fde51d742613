#pragma once

#include <QAbstractTableModel>

#include "status_table.h"

namespace fixora {

// The status mapping table as the grid shows it: the table's own cells, read in
// place. The table's title row is the horizontal header, its column 0 (the row
// indicator) the vertical header, and model row r is table row r + 1.
class StatusGridModel : public QAbstractTableModel, private StatusTableObserver {
    Q_OBJECT
  public:
    explicit StatusGridModel(StatusTable& table, QObject* parent = nullptr);
    ~StatusGridModel() override;

    static int TableRow(int model_row) { return model_row + 1; }
    static int ModelRow(int table_row) { return table_row - 1; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    void TableAboutToReset() override;
    void TableReset() override;
    void CellChanged(int column, int row) override;

    StatusTable& table_;
};

}  // namespace fixora
