#pragma once

#include "core/Dates.h"
#include "core/TaxQuote.h"
#include "printing/StayReceipt.h"
#include "register/StayExemptions.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>

// Where a receipt's nine texts come from: the cells of a listed stay, as a list shows them, or
// the figures of a stay just calculated and saved.

// The text of one cell of a listed stay's row, by column.
using StayCellText = std::function<QString(int column)>;

// The nights between two list dates (DD/MM/YYYY), counted in calendar days; none when either
// text is not such a date.
std::optional<int> NightsBetweenCells(QStringView arrival, QStringView departure);

// The cells every list of stays has in the same places: reference 1, name 2, arrival 3,
// departure 4 and persons 5, with the nights between the two date cells (empty when they are
// no dates). The amounts are left empty.
ReceiptFields ListedStayFields(const StayCellText& cell);

// A row of the summary (id, ref, nombre, llegada, salida, pax, precio, bruto, iva, total):
// every value from the cells, bruto 7, IVA 8 and total 9 included.
ReceiptFields SummaryRowFields(const StayCellText& cell);

// Two decimals, no grouping, with the decimal separator of the user's locale: 28,00 on a
// Spanish system.
QString LocaleAmount(Money amount);

// The stay "guardar" has just stored: the reference and name typed, the dates DD/MM/YYYY, the
// persons and the calculated nights and amounts.
ReceiptFields SavedStayFields(const QString& reference, const QString& name, CalendarDate arrival,
                              CalendarDate departure, std::int32_t persons, const TaxQuote& quote);

// A stay's receipt as every road prints it (the main window's save and its reprint from a list,
// the command line's save and receipt): the stay's nine texts, from one of the readers above,
// and the lines of its exempt persons.
ReceiptFields StayReceiptFields(ReceiptFields texts, const StayExemptions& exemptions);

// The receipt's lines for a stay's exempt persons: "Exentos: 2 menores de 16 años" for each
// reason with any, then "Justificante: " and the supporting text when there is one; none when
// nobody is exempt.
QStringList ReceiptExemptLines(const StayExemptions& exemptions);
