/*
 * Turns register rows into the text rows of an ArrivalsModel. The handler that ArrivalsRowFiller
 * returns formats each cell by its column and appends the row to the model. It holds that model by
 * reference, so the model must outlive the handler. ArrivalsColumnWidths splits a list's width
 * into seven column widths.
 */
#include "ui/ArrivalsRowFiller.h"

#include "register/DisplayConversions.h"
#include "ui/ArrivalsModel.h"

#include <algorithm>

namespace {

enum ArrivalsColumn { kLlegada = 3, kSalida = 4, kTotal = 6 };

QString CellText(const RegisterRow& row, int column) {
    const QString text = row.text(column);
    switch (column) {
    case kLlegada:
    case kSalida:
        return DisplayDate(text);
    case kTotal:
        return DisplayAmount(text);
    default:
        return text;
    }
}

} // namespace

RowHandler ArrivalsRowFiller(ArrivalsModel& model) {
    return [&model](const RegisterRow& row) {
        // A row wider than the model is cut to kColumnCount cells, so extra columns never reach
        // AppendRow.
        const int columns = std::min(row.columnCount(), int{ArrivalsModel::kColumnCount});
        QStringList cells;
        for (int column = 0; column < columns; ++column) {
            cells << CellText(row, column);
        }
        model.AppendRow(std::move(cells));
    };
}

std::array<int, 7> ArrivalsColumnWidths(int clientWidth) {
    // Example: 330 pixels give e = 20 and widths 20, 40, 80, 60, 60, 20 and 40. That is 16e in
    // all, so half an e of the width stays unused.
    const int e = static_cast<int>(clientWidth / 16.5);
    return {e, 2 * e, 4 * e, 3 * e, 3 * e, e, 2 * e};
}
