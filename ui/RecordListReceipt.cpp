/*
 * Builds receipt fields from one row of a list model. SummaryReceipt takes everything from the
 * row's cells. TodaysArrivalsReceipt takes the total from column 6, and when column 0 holds a
 * parsable id it reads the gross and VAT for that id from the register.
 */
#include "ui/RecordListReceipt.h"

#include "register/DisplayConversions.h"
#include "register/RecordId.h"
#include "register/RegisterDatabase.h"
#include "register/RegisterStatements.h"
#include "ui/RecordListActions.h"
#include "ui/StatementFailureBox.h"

#include <QAbstractItemModel>

namespace {

StayCellText RowCells(const QAbstractItemModel& model, int row) {
    // The returned function holds the model by reference and the row by value, so it must not
    // outlive the model.
    return [&model, row](int column) { return CellText(model, row, column); };
}

} // namespace

ReceiptFields TodaysArrivalsReceipt(const QAbstractItemModel& model, int row, QWidget* owner,
                                    RegisterDatabase& database) {
    ReceiptFields fields = ListedStayFields(RowCells(model, row));
    fields.total = CellText(model, row, 6);
    // Without a parsable id in column 0, gross and VAT keep whatever ListedStayFields gave them.
    if (const std::optional<RecordId> id = ParseRecordId(CellText(model, row, 0))) {
        QString gross;
        QString vat;
        // The two reads run independently, and each reports its own failure in a box over owner.
        database.Execute(SelectGross(*id), SingleValueReader(gross), StatementFailureBox(owner));
        database.Execute(SelectVat(*id), SingleValueReader(vat), StatementFailureBox(owner));
        fields.gross = DisplayAmount(gross);
        fields.vat = DisplayAmount(vat);
    }
    return fields;
}

ReceiptFields SummaryReceipt(const QAbstractItemModel& model, int row) {
    return SummaryRowFields(RowCells(model, row));
}
