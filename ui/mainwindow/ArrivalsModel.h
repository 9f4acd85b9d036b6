#pragma once

#include "register/RecordId.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <optional>
#include <vector>

// The rows of today's arrivals as the list shows them: one text per cell, seven columns "id",
// "ref", "nombre", "llegada", "salida", "p." and "total" once they have been inserted, none
// before. Rows keep the order in which they were appended; nothing sorts them.
class ArrivalsModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int kColumnCount = 7;

    explicit ArrivalsModel(QObject* parent = nullptr);

    // Inserts the seven columns; nothing when they are there already.
    void InsertColumns();
    bool HasColumns() const { return hasColumns_; }

    // Appends a row of kColumnCount cell texts (missing cells are empty, extra ones ignored)
    // with the stay's record id, given by kRecordIdRole.
    void AppendRow(QStringList cells, std::optional<RecordId> id = std::nullopt);
    void RemoveAllRows();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

  private:
    struct Row {
        QStringList cells;
        std::optional<RecordId> id;
    };
    std::vector<Row> rows_;
    bool hasColumns_ = false;
};
