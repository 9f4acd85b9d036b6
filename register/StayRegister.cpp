/*
 * Turns register rows into the column texts of arrival and stored-stay records, formats a stored
 * stay's cells for display, reads a range-end date from a one-value row, and keeps summary opening
 * dates within what a Qt date editor can show.
 */
#include "register/StayRegister.h"

#include "register/DisplayConversions.h"
#include "register/StoredValues.h"

#include <algorithm>

namespace {

// The texts of a row's first columns, by position; columns the row lacks stay empty.
template <std::size_t Count>
void FillTexts(const RegisterRow& row, std::array<QString, Count>& texts) {
    // Only columns both the row and the array have are read: a three-column row into ten texts
    // leaves texts 3 to 9 empty.
    const int columns = std::min(row.columnCount(), static_cast<int>(Count));
    for (int column = 0; column < columns; ++column) {
        texts[static_cast<std::size_t>(column)] = row.text(column);
    }
}

} // namespace

ArrivalRow ArrivalRow::FromRow(const RegisterRow& row) {
    ArrivalRow arrival;
    FillTexts(row, arrival.texts);
    arrival.id = ParseRecordId(arrival.texts[ArrivalColumns::Id]);
    return arrival;
}

StoredStay StoredStay::FromRow(const RegisterRow& row) {
    StoredStay stay;
    FillTexts(row, stay.texts);
    return stay;
}

QString StoredStay::CellText(StayColumns::Column column) const {
    // An out-of-range column gives an empty text instead of reading past the texts.
    if (column < 0 || column >= StayColumns::kCount) {
        return {};
    }
    const QString& text = Text(column);
    switch (column) {
    case StayColumns::Llegada:
    case StayColumns::Salida:
        return DisplayDate(text);
    case StayColumns::Precio:
    case StayColumns::Bruto:
    case StayColumns::Iva:
    case StayColumns::Total:
        return DisplayAmount(text);
    default:
        return text;
    }
}

RowHandler StoredRangeEnd::DateReader() {
    return [this](const RegisterRow& row) {
        // Any other row, such as a NULL result, leaves date as it was.
        if (row.columnCount() == 1 && !row.isNull(0)) {
            date = ReadStoredDate(row.text(0));
        }
    };
}

namespace {

// Only a date Qt's date editor can show opens a picker.
StoredRangeEnd WithinPickerRange(StoredRangeEnd opening) {
    // A date outside 1752-09-14 to 9999-12-31 is dropped; the rest of opening is returned as read.
    if (opening.date &&
        (*opening.date < QDate(1752, 9, 14) || *opening.date > QDate(9999, 12, 31))) {
        opening.date.reset();
    }
    return opening;
}

} // namespace

StoredRangeEnd SummaryOpeningDate(StayRegister& stays, RangeEnd end,
                                  const FailureReporter& report) {
    return WithinPickerRange(stays.ReadRangeEnd(end, report));
}

StoredRangeEnd SummaryOpeningDate(const QString& storedEnd) {
    // The stored text becomes a range end with its first member true, then gets the same bounds.
    return WithinPickerRange({true, ReadStoredDate(storedEnd)});
}
