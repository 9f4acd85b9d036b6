#pragma once

#include "register/StayRegister.h"

#include <optional>

// What the summary shows for a period, as the register listing prints it: the range of
// arrivals its pickers hold and the stays with their totals.
struct ListedPeriod {
    bool complete = false; // false when the register failed (reported)
    CalendarDate from;
    CalendarDate to;
    StaySummary summary;
};

// With no bound and no name, every stay, the pickers on the register's range as the summary
// opens; else what "Filtrar" gives from `from` to `to` (a bound not given: the picker's
// opening date) and the name. A picker with no stored date it can show opens on today.
ListedPeriod ReadListedPeriod(StayRegister& stays, std::optional<CalendarDate> from,
                              std::optional<CalendarDate> to, const QString& name,
                              const FailureReporter& report);
