#pragma once

#include "reports/PeriodFigures.h"
#include "reports/TableTextWriter.h"

#include <QString>
#include <QStringList>

// The period figures as text, for the screen, the printout, the command line and a spreadsheet.

// What the table shows beside it: how the stays are grouped and what the split columns count.
inline constexpr char16_t kPeriodFiguresNote[] =
    u"Estancias agrupadas por su fecha de llegada. Temporada alta, temporada baja, noches 1-8 y "
    u"noches 9+ cuentan personas-noche.";

// The eleven headings: "periodo", "registros", "personas", "personas-noche", "bruto", "iva",
// "total", then the person-nights "temporada alta", "temporada baja", "noches 1-8", "noches 9+".
QStringList PeriodFiguresHeadings();

// Amounts as the summary's totals show them ("1.234,50 €"), or as a spreadsheet reads a number
// with a decimal comma ("1234,50").
enum class AmountForm { Shown, Plain };

// The cells of one line: the label, the counts (persons empty when none are counted), the
// amounts, the split person-nights.
QStringList PeriodFiguresCells(const QString& label, const PeriodFigures& figures, AmountForm form);
// The line of every period and the "total" line.
std::vector<QStringList> PeriodFiguresLines(const PeriodFiguresTable& table, AmountForm form);

// The exempt persons' columns that follow, for each reason its persons and person-nights:
// "exentos menores", "exentos-noche menores", ..., "exentos-noche fuerza-mayor".
QStringList ExemptFiguresHeadings();
QStringList ExemptFiguresCells(const PeriodFigures& figures);
// The lines under a printout of the range's figures, one per reason with exempt persons:
// "Exentos menores de 16 años: 2 personas, 14 personas-noche" ("1 persona, 1 persona-noche");
// none when nobody is exempt.
QStringList ExemptFiguresPrintLines(const PeriodFigures& total);

// The heading, the lines and the note as the writer's table: amounts as shown in the table
// form, plain in the CSV form. The CSV form has the exempt persons' columns after each line;
// the table form, their lines under the note when there are any.
void AppendPeriodFigures(TableTextWriter& writer, TableTextWriter::Format format,
                         const PeriodFiguresTable& table);
std::string PeriodFiguresCsv(const PeriodFiguresTable& table);
