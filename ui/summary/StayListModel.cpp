/*
 * Presents a StayList as a flat table with no children: row counts are capped at int's maximum,
 * cells answer only the display role and kRecordIdRole, and removeRows takes out one contiguous
 * block. Reset swaps the lists inside a model reset, so views drop every index before the rows
 * change, and the old list goes back to the caller.
 */
#include "ui/summary/StayListModel.h"

#include "ui/records/RecordIdRole.h"

#include <limits>
#include <numeric>
#include <utility>
#include <vector>

StayList StayListModel::Reset(StayList stays) {
    beginResetModel();
    // Swapping lets the caller keep the previous rows: on a model holding list a, Reset(b) returns
    // a and leaves b shown.
    std::swap(stays_, stays);
    endResetModel();
    return stays;
}

int StayListModel::rowCount(const QModelIndex& parent) const {
    // A view counts rows in an int; rows beyond are never shown.
    constexpr auto kMostRows = static_cast<std::size_t>(std::numeric_limits<int>::max());
    return parent.isValid() ? 0 : static_cast<int>(std::min(stays_.RowCount(), kMostRows));
}

int StayListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : StayList::kShownColumnCount;
}

QVariant StayListModel::data(const QModelIndex& index, int role) const {
    // Checking against rowCount rather than the list's own count also turns away rows past the int
    // cap.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    if (role == kRecordIdRole) {
        const std::optional<RecordId> id = stays_.IdOf(row);
        return id ? QVariant(qlonglong{*id}) : QVariant();
    }
    return role == Qt::DisplayRole ? QVariant(stays_.CellText(row, index.column())) : QVariant();
}

QVariant StayListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= StayList::kShownColumnCount) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role == Qt::DisplayRole) {
        return StayList::ColumnHeading(section).toString();
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    return {};
}

bool StayListModel::removeRows(int row, int count, const QModelIndex& parent) {
    // Written as count > rowCount() - row so that row + count cannot overflow; with 10 rows, row 8
    // and count 3 fail because 3 > 2.
    if (parent.isValid() || row < 0 || count < 1 || count > rowCount() - row) {
        return false;
    }
    beginRemoveRows({}, row, row + count - 1);
    // The positions run from row upward: row 4 and count 3 hand StayList::RemoveRows the positions
    // 4, 5 and 6.
    std::vector<std::size_t> positions(static_cast<std::size_t>(count));
    std::iota(positions.begin(), positions.end(), static_cast<std::size_t>(row));
    stays_.RemoveRows(positions);
    endRemoveRows();
    return true;
}
