/*
 * Converts dates to and from the register's YYYY-MM-DD text and the display DD/MM/YYYY text, and
 * shifts dates by whole days. Each reader checks the length and the separator positions first,
 * then reads fixed-width digit fields, then refuses dates that do not exist.
 */
#include "core/Dates.h"

#include <cstdio>

namespace {

// Reads exactly `count` decimal digits at `pos`; false when any of them is not a digit.
bool ReadDigits(std::string_view text, size_t pos, size_t count, int& value) {
    value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return true;
}

std::optional<CalendarDate> ValidDate(int year, int month, int day) {
    const CalendarDate date =
        MakeDate(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // ok() refuses impossible days, such as a 31st in a 30-day month or 29 February outside a leap
    // year, so these parse as nothing.
    if (!date.ok()) {
        return std::nullopt;
    }
    return date;
}

} // namespace

CalendarDate AddDays(CalendarDate date, int days) {
    // Going through sys_days makes the sum roll over months and years: the last day of a month
    // plus one gives the first of the next.
    return CalendarDate{std::chrono::sys_days{date} + std::chrono::days{days}};
}

std::optional<CalendarDate> ParseIsoDate(std::string_view text) {
    int year = 0, month = 0, day = 0;
    // The length test runs first, so ReadDigits never indexes past the text; the chain stops at
    // the first failing test.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !ReadDigits(text, 0, 4, year) ||
        !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day)) {
        return std::nullopt;
    }
    return ValidDate(year, month, day);
}

std::optional<CalendarDate> ParseDisplayDate(std::string_view text) {
    int year = 0, month = 0, day = 0;
    if (text.size() != 10 || text[2] != '/' || text[5] != '/' || !ReadDigits(text, 0, 2, day) ||
        !ReadDigits(text, 3, 2, month) || !ReadDigits(text, 6, 4, year)) {
        return std::nullopt;
    }
    return ValidDate(year, month, day);
}

std::string FormatIsoDate(CalendarDate date) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buffer;
}

std::string FormatDisplayDate(CalendarDate date) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
    return buffer;
}
