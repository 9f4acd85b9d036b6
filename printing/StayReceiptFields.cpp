#include "printing/StayReceiptFields.h"

#include "core/Amounts.h"

#include <QLocale>

namespace {

std::optional<CalendarDate> ListDate(QStringView text) {
    return ParseDisplayDate(text.toLatin1().toStdString());
}

QString DisplayDateText(CalendarDate date) {
    return QString::fromStdString(FormatDisplayDate(date));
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

ReceiptFields ListedStayFields(const StayCellText& cell) {
    ReceiptFields fields;
    fields.reference = cell(1);
    fields.name = cell(2);
    fields.arrival = cell(3);
    fields.departure = cell(4);
    const auto nights = NightsBetweenCells(fields.arrival, fields.departure);
    fields.days = nights ? QString::number(*nights) : QString();
    fields.persons = cell(5);
    return fields;
}

ReceiptFields SummaryRowFields(const StayCellText& cell) {
    ReceiptFields fields = ListedStayFields(cell);
    fields.gross = cell(7);
    fields.vat = cell(8);
    fields.total = cell(9);
    return fields;
}

QString LocaleAmount(double value) {
    return QString::fromStdString(FormatAmount(value)).replace(u'.', QLocale().decimalPoint());
}

ReceiptFields SavedStayFields(const QString& reference, const QString& name, CalendarDate arrival,
                              CalendarDate departure, std::int32_t persons, const TaxQuote& quote) {
    return {reference,
            name,
            DisplayDateText(arrival),
            DisplayDateText(departure),
            QString::number(quote.nights),
            QString::number(persons),
            LocaleAmount(quote.bruto),
            LocaleAmount(quote.iva),
            LocaleAmount(quote.total)};
}
