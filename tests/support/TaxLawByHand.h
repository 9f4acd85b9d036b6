#pragma once

#include "core/Categories.h"
#include "core/Dates.h"

#include <cstdint>

// The tax as a clerk works it out by hand under the law in force on each night, written
// without the program's rate schedule, to check it against.
struct HandQuote {
    float rate; // the rate of the arrival night
    double bruto;
    double iva;
    double total() const { return bruto + iva; }
};

// Each night at the 2016 rate, doubled from 2018; a night beginning November to April pays
// half of it until 2017 and a quarter from 2018; from the ninth night on, half of that again.
HandQuote LawNightByNight(EstablishmentCategory category, std::int32_t persons,
                          CalendarDate arrival, std::int32_t nights);
