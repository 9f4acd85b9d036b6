#include "core/StayNights.h"

#include <algorithm>

namespace {

using std::chrono::sys_days;

// High-season days (1 May to 31 October, 184 days) from a fixed origin to the day before
// `date`: every whole year before `date`'s year, plus the part of its own season passed.
std::int64_t HighSeasonDaysBefore(CalendarDate date) {
    constexpr std::int64_t kHighSeasonDays = 184;
    const sys_days mayFirst{date.year() / std::chrono::May / 1};
    const std::int64_t intoSeason = (sys_days{date} - mayFirst).count();
    return static_cast<std::int64_t>(static_cast<int>(date.year())) * kHighSeasonDays +
           std::clamp<std::int64_t>(intoSeason, 0, kHighSeasonDays);
}

} // namespace

StayNights CountStayNights(CalendarDate arrival, CalendarDate departure) {
    constexpr std::int64_t kFullRateNights = 8;
    StayNights counts;
    counts.nights = (sys_days{departure} - sys_days{arrival}).count();
    counts.highSeason = HighSeasonDaysBefore(departure) - HighSeasonDaysBefore(arrival);
    counts.lowSeason = counts.nights - counts.highSeason;
    counts.firstEight = std::min(counts.nights, kFullRateNights);
    counts.fromNinth = counts.nights - counts.firstEight;
    return counts;
}
