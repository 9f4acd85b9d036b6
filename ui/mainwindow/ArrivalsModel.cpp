/*
 * Table model behind today's arrivals. rows_ holds each row's seven texts and its optional record
 * id, and begin/end calls around every change keep attached views in step. Columns appear only
 * after InsertColumns; until then columnCount and headerData report nothing, although rows may
 * already be stored. data serves the display text and, under kRecordIdRole, the stay's id.
 */
#include "ui/mainwindow/ArrivalsModel.h"

#include "ui/records/RecordIdRole.h"

#include <array>

namespace {

const std::array<QString, ArrivalsModel::kColumnCount> kHeadings{
    QStringLiteral("id"),      QStringLiteral("ref"),    QStringLiteral("nombre"),
    QStringLiteral("llegada"), QStringLiteral("salida"), QStringLiteral("p."),
    QStringLiteral("total")};

} // namespace

ArrivalsModel::ArrivalsModel(QObject* parent) : QAbstractTableModel(parent) {}

void ArrivalsModel::InsertColumns() {
    // A second insertion would announce columns that already exist.
    if (hasColumns_) {
        return;
    }
    beginInsertColumns({}, 0, kColumnCount - 1);
    // The flag changes between the begin and end calls, so views asking after endInsertColumns see
    // seven columns.
    hasColumns_ = true;
    endInsertColumns();
}

void ArrivalsModel::AppendRow(QStringList cells, std::optional<RecordId> id) {
    // Padding or cutting to seven cells lets data read any column. For example, three cells become
    // seven, four of them empty.
    cells.resize(kColumnCount);
    const int row = static_cast<int>(rows_.size());
    beginInsertRows({}, row, row);
    rows_.push_back({std::move(cells), id});
    endInsertRows();
}

void ArrivalsModel::RemoveAllRows() {
    // An empty model would make the range run from 0 to -1, which is not a valid removal, so it
    // returns early.
    if (rows_.empty()) {
        return;
    }
    beginRemoveRows({}, 0, static_cast<int>(rows_.size()) - 1);
    rows_.clear();
    endRemoveRows();
}

int ArrivalsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ArrivalsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !hasColumns_ ? 0 : kColumnCount;
}

QVariant ArrivalsModel::data(const QModelIndex& index, int role) const {
    // IndexIsValid also checks that the index belongs to this model and lies inside rowCount and
    // columnCount, which keeps the row and column below in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    if (role == kRecordIdRole) {
        // A row appended without an id gives an invalid QVariant.
        return row.id ? QVariant(qlonglong{*row.id}) : QVariant();
    }
    return role == Qt::DisplayRole ? QVariant(row.cells.at(index.column())) : QVariant();
}

QVariant ArrivalsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Comparing against columnCount means no headings are given before InsertColumns.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return kHeadings[static_cast<std::size_t>(section)];
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

Qt::ItemFlags ArrivalsModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool ArrivalsModel::removeRows(int row, int count, const QModelIndex& parent) {
    // Example: row 5 with count 3 on seven rows fails, since 5 + 3 = 8 is more than 7.
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount()) {
        return false;
    }
    beginRemoveRows({}, row, row + count - 1);
    rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
    endRemoveRows();
    return true;
}
