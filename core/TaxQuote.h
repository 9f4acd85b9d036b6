#pragma once

#include "core/Dates.h"
#include "core/Money.h"

#include <cstdint>

// What one stay owes.
struct TaxQuote {
    std::int32_t nights = 0;
    float rate = 0.0f; // nightly rate per person used
    Money bruto{};     // gross tax
    Money iva{};       // 10% of bruto
    Money total{};     // bruto + iva
};

// Calendar days from arrival to departure; negative when the departure comes first. Clock
// changes between the two dates make no difference.
std::int32_t CountNights(CalendarDate arrival, CalendarDate departure);

// x to the nearest cent, halves away from zero.
double RoundToCents(double x);

// What a stay of `nights` at `rate` owes on a gross tax already rounded to cents.
TaxQuote QuoteOfBruto(std::int32_t nights, float rate, Money bruto);

// The tax of a stay. Only for input that ValidateStayInput accepted: rate above zero, 1 to 999
// persons, 1 to 180 nights, arrival on or after 1 July 2016.
TaxQuote ComputeTaxQuote(CalendarDate arrival, CalendarDate departure, float rate,
                         std::int32_t persons);
