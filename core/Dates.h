#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// A calendar date of the local calendar, without time of day.
using CalendarDate = std::chrono::year_month_day;

constexpr CalendarDate MakeDate(int year, unsigned month, unsigned day) {
    return CalendarDate{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
}

// The date `days` calendar days after `date` (before it when negative).
CalendarDate AddDays(CalendarDate date, int days);

// Strict readers: the whole text must be the date, with every digit, and the date must exist.
std::optional<CalendarDate> ParseIsoDate(std::string_view text);     // YYYY-MM-DD
std::optional<CalendarDate> ParseDisplayDate(std::string_view text); // DD/MM/YYYY

std::string FormatIsoDate(CalendarDate date);     // YYYY-MM-DD, as the register stores dates
std::string FormatDisplayDate(CalendarDate date); // DD/MM/YYYY, as lists and receipts show them
