#pragma once

#include "register/RecordId.h"

#include <QAbstractItemModel>

#include <optional>

// The role by which the lists of stays give a row's record id (a qlonglong), in every column of
// the row; no value for a row without one. The list actions act on the stay by this id, never
// on a text read back from the list.
inline constexpr int kRecordIdRole = Qt::UserRole + 1;

// The record id of a row; none when the row has none.
inline std::optional<RecordId> RowRecordId(const QAbstractItemModel& model, int row) {
    const QVariant id = model.index(row, 0).data(kRecordIdRole);
    if (!id.isValid()) {
        return std::nullopt;
    }
    return id.toLongLong();
}
