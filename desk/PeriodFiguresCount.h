#pragma once

#include "register/StayList.h"
#include "register/StayRegister.h"
#include "reports/PeriodFigures.h"

#include <cstdint>
#include <optional>

// The figures per period of arrival of some stays, as the summary's "Por periodos…" and
// `tasvel-cli totals --by` give them: periods from `from` (else the first arrival counted) to
// `to` (else the last), empty ones included.
struct PeriodFiguresCount {
    bool read = true;                        // false when the register failed to give the stays
    std::int64_t periodCount = 0;            // how many periods the range holds
    std::optional<PeriodFiguresTable> table; // none when not read or more than kMostPeriods
};

// Of the stays of a list.
PeriodFiguresCount CountPeriodFigures(const StayList& stays, PeriodKind kind,
                                      std::optional<CalendarDate> from,
                                      std::optional<CalendarDate> to);
// Of the stays of a filter, read from the register a part at a time.
PeriodFiguresCount CountPeriodFigures(StayRegister& register_, const StayFilter& filter,
                                      PeriodKind kind, std::optional<CalendarDate> from,
                                      std::optional<CalendarDate> to,
                                      const FailureReporter& report);
