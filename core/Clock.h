#pragma once

#include "core/Dates.h"

#include <functional>

// The local date and time of day, to the second.
struct LocalDateTime {
    CalendarDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The one source of "now" for the whole program (today's arrivals, the print moment, the
// default dates of the form). Tests replace it to fix "today".
LocalDateTime CurrentLocalTime();
CalendarDate Today();

// Replaces the system clock; an empty function restores it.
void SetClockForTesting(std::function<LocalDateTime()> clock);

// "%H:%M - %d/%m/%Y", the print moment of receipts and listings.
std::string FormatPrintMoment(const LocalDateTime& moment);
