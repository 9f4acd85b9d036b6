#pragma once

#include "core/Dates.h"

#include <cstdint>

// The nights of one stay split the two ways the tax reduces them: by season (a night beginning
// from 1 November to 30 April is a low-season night) and by its place in the stay (the ninth
// and every later night are charged half). Each way adds up to all the nights.
struct StayNights {
    std::int64_t nights = 0;
    std::int64_t highSeason = 0;
    std::int64_t lowSeason = 0;
    std::int64_t firstEight = 0; // nights 1 to 8
    std::int64_t fromNinth = 0;  // nights 9 and later

    friend bool operator==(const StayNights&, const StayNights&) = default;
};

// Counts the nights from the arrival to the departure, each night taken on the date it begins,
// without walking them: a stay of any length costs the same. A departure before the arrival
// gives negative counts that still add up, as the night count of such a stay does.
StayNights CountStayNights(CalendarDate arrival, CalendarDate departure);
