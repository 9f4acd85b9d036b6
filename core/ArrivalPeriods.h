#pragma once

#include "core/Dates.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Calendar periods of arrival dates, for totals per month, quarter or year.
enum class PeriodKind { Month, Quarter, Year };

// "month", "quarter" or "year".
std::optional<PeriodKind> ReadPeriodKind(std::string_view text);

// A number that orders the periods of one kind: consecutive periods have consecutive keys.
int PeriodKey(CalendarDate date, PeriodKind kind);

struct ArrivalPeriod {
    int key;
    std::string label; // "2016-07", "2016-3T" (third quarter), "2016"
    CalendarDate first;
    CalendarDate last;
};

// The periods from the one holding `first` to the one holding `last`, the first and the last
// cut to start at `first` and end at `last`. Empty when `last` comes before `first`.
std::vector<ArrivalPeriod> SplitIntoPeriods(CalendarDate first, CalendarDate last, PeriodKind kind);
