#pragma once

#include "core/Categories.h"
#include "core/Dates.h"
#include "core/TaxQuote.h"

#include <array>
#include <cstdint>
#include <optional>

// Which rates a stay is charged at.
enum class RateRule {
    // The first table of the tax for every date: the program's rule from its beginning and
    // what every register made with it holds.
    OriginalTable,
    // Each night at the rates and factors of the law in force on the date it begins.
    InForceEachNight,
};

// One period of the law, from its first night until the next period begins. Shares are whole
// percentages of the category's rate. Low season is a night beginning 1 November to 30 April in
// every period.
struct RatePeriod {
    CalendarDate firstNight;
    std::array<CategoryRate, kCategoryCount> rates;
    int lowSeasonPercent; // what a low-season night pays
    int longStayPercent;  // what each night after the first `longStayNights` pays, on top
    int longStayNights;   // nights of a stay charged without the long-stay share
};

// The period in force on the night beginning on `date` (the first period for an earlier date).
const RatePeriod& PeriodOn(CalendarDate date);

// A category's rate and label on a date under a rule; no rate for a value outside 0 to 18.
std::optional<CategoryRate> RateOn(RateRule rule, EstablishmentCategory category,
                                   CalendarDate date);

// The tax of a stay with every night charged under the period in force on its date; `rate` is
// the rate of the arrival night's period. The nights are summed exactly, in millionths of a
// euro; `bruto`, `iva` and `total` are rounded as ComputeTaxQuote rounds them. Only for input
// that ValidateStayInput accepted, with a category from 0 to 18.
TaxQuote ComputeScheduledTaxQuote(CalendarDate arrival, CalendarDate departure,
                                  EstablishmentCategory category, std::int32_t persons);

// The tax of a stay under a rule: the original table is ComputeTaxQuote at the category's rate,
// bit for bit. Same preconditions as ComputeScheduledTaxQuote.
TaxQuote ComputeTaxQuoteUnder(RateRule rule, CalendarDate arrival, CalendarDate departure,
                              EstablishmentCategory category, std::int32_t persons);
