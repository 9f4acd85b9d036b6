#pragma once

#include "core/Dates.h"
#include "settings/Establishment.h"

#include <QString>
#include <QStringList>

#include <vector>

class PrintPage;

// The figures by period as the summary's "Por periodos…" prints them.
struct PeriodFiguresPrint {
    CalendarDate from; // the summary's range, as the listing prints it
    CalendarDate to;
    QString note;                   // how the stays are grouped
    QStringList headings;           // one per column
    std::vector<QStringList> lines; // the periods and the total, a cell per column
    QStringList closingLines;       // under the table: the exempt persons, when there are any
};

// Prints the figures on the default printer, document "Periodos"; false, with nothing printed,
// when there is no default printer.
bool PrintPeriodFigures(const PeriodFiguresPrint& figures, const Establishment& establishment);

// Lays the printout out on a job whose first page is open, then ends its last page and closes
// the job: the listing's heading (establishment, moment, range), the note, and the table in
// columns, the headings repeated at the top of every further page.
void PrintPeriodFiguresOn(PrintPage& page, const PeriodFiguresPrint& figures,
                          const Establishment& establishment);
