#pragma once

#include "register/StayList.h"

#include <QAbstractTableModel>

// The summary's list of stays for a table view: the rows kept compactly in a StayList, each
// cell's text made only when the view shows it, so a register of a million stays opens and
// scrolls at once. Headings "id" to "total"; each row's record id by kRecordIdRole; rows can be
// removed.
class StayListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the rows with `stays`, in their order, and hands back the rows it had.
    StayList Reset(StayList stays);

    const StayList& Stays() const { return stays_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

  private:
    StayList stays_;
};
