#pragma once

#include "core/Dates.h"
#include "register/RecordId.h"
#include "register/Statement.h"
#include "register/StayRecord.h"

#include <QStringView>

#include <string>

// The statements the program runs on table `base`. Dates, amounts, persons and ids are written
// into the text; references, names and the name filter are bound.

Statement CreateBaseTable();
Statement SelectArrivalsOn(CalendarDate day);
Statement InsertStay(const StayRecord& record);
Statement DeleteStay(RecordId id);
Statement SelectGross(RecordId id);
Statement SelectVat(RecordId id);
Statement SelectStay(RecordId id);
Statement UpdateStayNames(QStringView ref, QStringView nombre, RecordId id);
Statement SelectAllStays();
Statement SelectFirstArrival();
Statement SelectLastDeparture();
Statement SelectTotals();
// An empty name filter selects every name; otherwise names containing it, with "%" and "_" as
// wildcards and ASCII letters matched regardless of case.
Statement SelectTotalsBetween(CalendarDate from, CalendarDate to, QStringView nameFilter);
Statement SelectStaysBetween(CalendarDate from, CalendarDate to, QStringView nameFilter);

// An amount as the register's statements write it: two decimals, correctly rounded, "." as the
// decimal point whatever the locale ("2.00", "1234.05").
std::string FormatRegisterAmount(double amount);
