#pragma once

#include "core/Dates.h"

#include <cstdint>

// What one stay owes.
struct TaxQuote {
    std::int32_t nights = 0;
    float rate = 0.0f;  // nightly rate per person used
    double bruto = 0.0; // gross tax, rounded to cents
    double iva = 0.0;   // 10% of bruto, rounded to cents
    double total = 0.0; // bruto + iva
};

// Calendar days from arrival to departure; negative when the departure comes first. Clock
// changes between the two dates make no difference.
std::int32_t CountNights(CalendarDate arrival, CalendarDate departure);

// x to the nearest cent, halves away from zero.
double RoundToCents(double x);

// The tax of a stay. Only for input that ValidateStayInput accepted: rate above zero, 1 to 999
// persons, 1 to 180 nights, arrival on or after 1 July 2016.
TaxQuote ComputeTaxQuote(CalendarDate arrival, CalendarDate departure, float rate,
                         std::int32_t persons);
