/*
 * Builds the texts a stay receipt prints from one of two sources: a listed stay's cells, read
 * through a column callback, or the figures of a stay just saved with its TaxQuote. The summary
 * reader extends the listed reader with the three amount cells. StayReceiptFields then attaches
 * the exempt-person lines to whichever set of texts it is given. For listed stays the nights are
 * worked out from the two date texts rather than read from a cell, so a row with unreadable dates
 * gets an empty day count.
 */
#include "printing/StayReceiptFields.h"

#include "register/StayColumns.h"

#include <QLocale>

namespace {

std::optional<CalendarDate> ListDate(QStringView text) {
    // The view is narrowed to Latin-1 before parsing; ParseDisplayDate alone decides what counts
    // as a valid date.
    return ParseDisplayDate(text.toLatin1().toStdString());
}

QString DisplayDateText(CalendarDate date) {
    return QString::fromStdString(FormatDisplayDate(date));
}

// Both lists of stays have the same first six columns.
static_assert(int{StayColumns::Pax} == int{ArrivalColumns::Pax} &&
              int{StayColumns::Llegada} == int{ArrivalColumns::Llegada});

} // namespace

std::optional<int> NightsBetweenCells(QStringView arrival, QStringView departure) {
    const auto from = ListDate(arrival);
    const auto to = ListDate(departure);
    // One unreadable date is enough to give no count at all.
    if (!from || !to) {
        return std::nullopt;
    }
    return CountNights(*from, *to);
}

ReceiptFields ListedStayFields(const StayCellText& cell) {
    ReceiptFields fields;
    fields.reference = cell(StayColumns::Ref);
    fields.name = cell(StayColumns::Nombre);
    fields.arrival = cell(StayColumns::Llegada);
    fields.departure = cell(StayColumns::Salida);
    const auto nights = NightsBetweenCells(fields.arrival, fields.departure);
    // No count gives an empty days text rather than 0, so the receipt shows a blank instead of a
    // misleading number.
    fields.days = nights ? QString::number(*nights) : QString();
    fields.persons = cell(StayColumns::Pax);
    return fields;
}

ReceiptFields SummaryRowFields(const StayCellText& cell) {
    // Reuses the listed reader for reference through persons, so both readers take those values
    // from the same columns.
    ReceiptFields fields = ListedStayFields(cell);
    fields.bruto = cell(StayColumns::Bruto);
    fields.iva = cell(StayColumns::Iva);
    fields.total = cell(StayColumns::Total);
    return fields;
}

QString LocaleAmount(Money amount) {
    return QString::fromStdString(amount.Text()).replace(u'.', QLocale().decimalPoint());
}

ReceiptFields SavedStayFields(const QString& reference, const QString& name, CalendarDate arrival,
                              CalendarDate departure, std::int32_t persons, const TaxQuote& quote) {
    // Nights come from the quote, not from the dates, and the exempt lines stay empty until
    // StayReceiptFields adds them.
    return {reference,
            name,
            DisplayDateText(arrival),
            DisplayDateText(departure),
            QString::number(quote.nights),
            QString::number(persons),
            LocaleAmount(quote.bruto),
            LocaleAmount(quote.iva),
            LocaleAmount(quote.total),
            {}};
}

QStringList ReceiptExemptLines(const StayExemptions& exemptions) {
    QStringList lines;
    // With nobody exempt, the function returns at once, so a stored note alone prints no
    // Justificante line.
    if (exemptions.Persons() == 0) {
        return lines;
    }
    // Lines follow the order of kExemptReasons, and reasons with a zero count are skipped.
    for (const ExemptReason reason : kExemptReasons) {
        if (const std::int32_t count = exemptions.Count(reason); count != 0) {
            lines << QStringLiteral("Exentos: %1 %2").arg(count).arg(ExemptReasonText(reason));
        }
    }
    if (!exemptions.note.isEmpty()) {
        lines << QStringLiteral("Justificante: ") + exemptions.note;
    }
    return lines;
}

ReceiptFields StayReceiptFields(ReceiptFields texts, const StayExemptions& exemptions) {
    // Replaces any exempt lines already present, so applying it twice never duplicates them.
    texts.exemptLines = ReceiptExemptLines(exemptions);
    return texts;
}
