/*
 * Builds the receipt fields of a listed stay from the texts its list row shows, each cell read
 * through CellText by column. For today's arrivals the register is asked for the stored bruto and
 * IVA while a RegisterWait is held. The summary row carries those amounts in its cells, and its
 * exempt persons are added afterwards by AddExemptLines, which reads the register by the row's
 * record id.
 */
#include "ui/records/RecordListReceipt.h"

#include "desk/SavedStay.h"
#include "register/DisplayConversions.h"
#include "register/StayRegister.h"
#include "ui/records/RecordIdRole.h"
#include "ui/records/RecordListActions.h"
#include "ui/records/RegisterWait.h"
#include "ui/records/StatementFailureBox.h"

#include <QAbstractItemModel>

namespace {

// The lambda keeps a reference to the model, so the callable may only be used while the model
// lives; each caller here consumes it at once.
StayCellText RowCells(const QAbstractItemModel& model, int row) {
    return [&model, row](int column) { return CellText(model, row, column); };
}

} // namespace

ReceiptFields TodaysArrivalsReceipt(const QAbstractItemModel& model, int row, QWidget* owner,
                                    StayRegister& stays) {
    ReceiptFields fields = ListedStayFields(RowCells(model, row));
    fields.total = CellText(model, row, ArrivalColumns::Total);
    if (const std::optional<RecordId> id = RowRecordId(model, row)) {
        // The wait lives only inside this block, so the cursor and status bar are as before when
        // the fields return; a row without a record id never touches the register.
        const RegisterWait wait(owner);
        const StoredBrutoIva stored =
            ChargedAmountsToReprint(stays, *id, StatementFailureBox(owner));
        fields.bruto = DisplayAmount(stored.bruto);
        fields.iva = DisplayAmount(stored.iva);
    }
    return fields;
}

ReceiptFields SummaryReceipt(const QAbstractItemModel& model, int row) {
    return SummaryRowFields(RowCells(model, row));
}

void AddExemptLines(ReceiptFields& fields, const QAbstractItemModel& model, int row,
                    StayRegister& stays) {
    if (const std::optional<RecordId> id = RowRecordId(model, row)) {
        fields = StayReceiptFields(std::move(fields), ExemptionsToReprint(stays, *id));
    }
}
