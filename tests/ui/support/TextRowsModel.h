/*
 * Keeps text rows in memory for a view under test. Rows are appended or removed between the
 * begin/end calls that tell attached views and selections of the change. Each cell shows its text,
 * and kRecordIdRole gives the id parsed from the row's first cell. The column count is fixed at
 * construction, and rows shorter than it show empty cells.
 */
#pragma once

#include "register/RecordId.h"
#include "ui/records/RecordIdRole.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

// A list of text rows, as the program's lists of stays give them to their views: cell texts by
// the display role, the record id (read from the first cell) by kRecordIdRole, rows removable.
class TextRowsModel : public QAbstractTableModel {
  public:
    explicit TextRowsModel(int columns) : columns_(columns) {}

    void Append(const QStringList& row) {
        // First and last index of the insert are both the current count: with 3 rows the new row
        // becomes index 3.
        beginInsertRows({}, rowCount(), rowCount());
        rows_.push_back(row);
        endInsertRows();
    }
    const std::vector<QStringList>& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : columns_;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) {
            return {};
        }
        const QStringList& row = rows_[static_cast<std::size_t>(index.row())];
        if (role == kRecordIdRole) {
            const std::optional<RecordId> id = ParseRecordId(row.value(0));
            // A first cell that parses to no id gives an invalid QVariant.
            return id ? QVariant(qlonglong{*id}) : QVariant();
        }
        if (role != Qt::DisplayRole) {
            return {};
        }
        return index.column() < row.size() ? row[index.column()] : QString();
    }
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override {
        // Ranges reaching past the end are refused: on 3 rows, row 2 with count 2 returns false
        // and removes nothing.
        if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount()) {
            return false;
        }
        beginRemoveRows({}, row, row + count - 1);
        rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
        endRemoveRows();
        return true;
    }

  private:
    int columns_;
    std::vector<QStringList> rows_;
};
