#include "ui/RecordListReceipt.h"

#include "core/Dates.h"
#include "core/TaxQuote.h"
#include "register/DisplayConversions.h"
#include "register/RecordId.h"
#include "register/RegisterDatabase.h"
#include "register/RegisterStatements.h"
#include "ui/RecordListActions.h"
#include "ui/StatementFailureBox.h"

#include <QAbstractItemModel>

namespace {

std::optional<CalendarDate> ListDate(QStringView text) {
    return ParseDisplayDate(text.toLatin1().toStdString());
}

// Nights as the receipt prints them; empty when the cells hold no dates.
QString NightsText(const QAbstractItemModel& model, int row) {
    const auto nights = NightsBetweenCells(CellText(model, row, 3), CellText(model, row, 4));
    return nights ? QString::number(*nights) : QString();
}

// The cells both lists share: reference, name, the two dates and the persons.
ReceiptFields StayCells(const QAbstractItemModel& model, int row) {
    ReceiptFields fields;
    fields.reference = CellText(model, row, 1);
    fields.name = CellText(model, row, 2);
    fields.arrival = CellText(model, row, 3);
    fields.departure = CellText(model, row, 4);
    fields.days = NightsText(model, row);
    fields.persons = CellText(model, row, 5);
    return fields;
}

} // namespace

std::optional<int> NightsBetweenCells(QStringView arrival, QStringView departure) {
    const auto from = ListDate(arrival);
    const auto to = ListDate(departure);
    if (!from || !to) {
        return std::nullopt;
    }
    return CountNights(*from, *to);
}

ReceiptFields TodaysArrivalsReceipt(const QAbstractItemModel& model, int row, QWidget* owner,
                                    RegisterDatabase& database) {
    ReceiptFields fields = StayCells(model, row);
    fields.total = CellText(model, row, 6);
    if (const std::optional<RecordId> id = ParseRecordId(CellText(model, row, 0))) {
        QString gross;
        QString vat;
        database.Execute(SelectGross(*id), SingleValueReader(gross), StatementFailureBox(owner));
        database.Execute(SelectVat(*id), SingleValueReader(vat), StatementFailureBox(owner));
        fields.gross = DisplayAmount(gross);
        fields.vat = DisplayAmount(vat);
    }
    return fields;
}

ReceiptFields SummaryReceipt(const QAbstractItemModel& model, int row) {
    ReceiptFields fields = StayCells(model, row);
    fields.gross = CellText(model, row, 7);
    fields.vat = CellText(model, row, 8);
    fields.total = CellText(model, row, 9);
    return fields;
}
