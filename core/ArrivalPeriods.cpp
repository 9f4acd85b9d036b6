/*
 * Splits a span of dates into calendar months, quarters or years. PeriodKey numbers a period by
 * counting months from year zero and dividing by the period's length. SplitIntoPeriods walks the
 * keys between the two dates and rebuilds each period's start, end and label.
 */
#include "core/ArrivalPeriods.h"

#include <algorithm>
#include <cstdio>

namespace {

int MonthsPerPeriod(PeriodKind kind) {
    switch (kind) {
    case PeriodKind::Month:
        return 1;
    case PeriodKind::Quarter:
        return 3;
    case PeriodKind::Year:
        break;
    }
    return 12;
}

std::string Label(int year, int firstMonth, PeriodKind kind) {
    char text[32];
    switch (kind) {
    case PeriodKind::Month:
        std::snprintf(text, sizeof text, "%04d-%02d", year, firstMonth);
        break;
    case PeriodKind::Quarter:
        std::snprintf(text, sizeof text, "%04d-%dT", year, (firstMonth - 1) / 3 + 1);
        break;
    case PeriodKind::Year:
        std::snprintf(text, sizeof text, "%04d", year);
        break;
    }
    return text;
}

} // namespace

std::optional<PeriodKind> ReadPeriodKind(std::string_view text) {
    if (text == "month") {
        return PeriodKind::Month;
    }
    if (text == "quarter") {
        return PeriodKind::Quarter;
    }
    if (text == "year") {
        return PeriodKind::Year;
    }
    return std::nullopt;
}

int PeriodKey(CalendarDate date, PeriodKind kind) {
    // Counts months from year 0, with January as 0. July 2016 is 2016*12+6 = 24198, and its
    // quarter key is 24198/3 = 8066.
    const int months = static_cast<int>(date.year()) * 12 +
                       static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    return months / MonthsPerPeriod(kind);
}

std::vector<ArrivalPeriod> SplitIntoPeriods(CalendarDate first, CalendarDate last,
                                            PeriodKind kind) {
    std::vector<ArrivalPeriod> periods;
    if (last < first) {
        return periods;
    }
    const int step = MonthsPerPeriod(kind);
    for (int key = PeriodKey(first, kind); key <= PeriodKey(last, kind); ++key) {
        // Turns the key back into its first month: quarter key 8066 gives 8066*3 = 24198, which is
        // year 2016, month 24198%12+1 = 7.
        const int year = key * step / 12;
        const int firstMonth = key * step % 12 + 1;
        const CalendarDate start = MakeDate(year, static_cast<unsigned>(firstMonth), 1);
        const std::chrono::year_month next =
            std::chrono::year_month{start.year(), start.month()} + std::chrono::months{step};
        // Takes the day before the next period's first day, so no table of month lengths or leap
        // years is needed.
        const CalendarDate end = AddDays(CalendarDate{next / std::chrono::day{1}}, -1);
        // Only the first and last periods are cut by the clamp; the ones between keep their whole
        // span.
        periods.push_back(
            {key, Label(year, firstMonth, kind), std::max(start, first), std::min(end, last)});
    }
    return periods;
}
