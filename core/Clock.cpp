/*
 * Supplies the current local date and time, from the system clock unless a function installed by
 * SetClockForTesting is set, and formats a moment for printing.
 */
#include "core/Clock.h"

#include <cstdio>
#include <ctime>

namespace {

std::function<LocalDateTime()>& ClockOverride() {
    // A function-local static, so the override exists before any caller reads it and is shared by
    // every caller.
    static std::function<LocalDateTime()> clock;
    return clock;
}

LocalDateTime SystemLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    LocalDateTime result;
    // tm_year counts years since 1900 and tm_mon counts months from 0, so both are shifted before
    // the date is built.
    result.date = MakeDate(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                           static_cast<unsigned>(local.tm_mday));
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    return result;
}

} // namespace

LocalDateTime CurrentLocalTime() {
    if (ClockOverride()) {
        return ClockOverride()();
    }
    return SystemLocalTime();
}

CalendarDate Today() {
    return CurrentLocalTime().date;
}

void SetClockForTesting(std::function<LocalDateTime()> clock) {
    ClockOverride() = std::move(clock);
}

std::string FormatPrintMoment(const LocalDateTime& moment) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d - %s", moment.hour, moment.minute,
                  FormatDisplayDate(moment.date).c_str());
    return buffer;
}
