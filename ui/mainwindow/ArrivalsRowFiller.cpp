/*
 * Formats each arrival's texts for the list and appends them, with the arrival's id, to an
 * ArrivalsModel in the list's order. ArrivalsColumnWidths gives the matching column widths.
 */
#include "ui/mainwindow/ArrivalsRowFiller.h"

#include "register/DisplayConversions.h"
#include "ui/mainwindow/ArrivalsModel.h"

namespace {

QString CellText(const QString& text, int column) {
    switch (column) {
    case ArrivalColumns::Llegada:
    case ArrivalColumns::Salida:
        return DisplayDate(text);
    case ArrivalColumns::Total:
        return DisplayAmount(text);
    default:
        return text;
    }
}

} // namespace

void AppendArrivals(ArrivalsModel& model, const ArrivalList& arrivals) {
    for (const ArrivalRow& arrival : arrivals) {
        QStringList cells;
        // Exactly kCount texts are read from each arrival, one per column.
        for (int column = 0; column < ArrivalColumns::kCount; ++column) {
            cells << CellText(arrival.texts[static_cast<std::size_t>(column)], column);
        }
        // Passing the id lets views read it back through kRecordIdRole.
        model.AppendRow(std::move(cells), arrival.id);
    }
}

std::array<int, 7> ArrivalsColumnWidths(int clientWidth) {
    // Example: 165 pixels give e = 10 and widths 10, 20, 40, 30, 30, 10 and 20.
    const int e = static_cast<int>(clientWidth / 16.5);
    return {e, 2 * e, 4 * e, 3 * e, 3 * e, e, 2 * e};
}
