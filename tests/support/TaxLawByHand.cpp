/*
 * Computes by hand the tax for a stay, night by night, from a table of rates per category, to give
 * a figure independent of the program's own schedule. Each night's amount is chosen from that
 * night's own date and index; the sum is rounded to cents, and the tax on it to a tenth.
 */
#include "tests/support/TaxLawByHand.h"

namespace {

// Indexed by category; each entry is in cents.
const long long kRate2016Cents[kCategoryCount] = {200, 200, 200, 150, 150, 100, 100, 100, 200, 200,
                                                  150, 100, 100, 100, 100, 100, 50,  50,  100};

bool From2018(CalendarDate date) {
    return date.year() >= std::chrono::year{2018};
}

} // namespace

HandQuote LawNightByNight(EstablishmentCategory category, std::int32_t persons,
                          CalendarDate arrival, std::int32_t nights) {
    // In eighths of a cent every night and the sum are whole numbers.
    const long long base = kRate2016Cents[category] * 8;
    long long brutoEighths = 0;
    for (std::int32_t i = 0; i < nights; ++i) {
        const CalendarDate night = AddDays(arrival, i);
        const unsigned month = static_cast<unsigned>(night.month());
        // For a night at rate r, base is 8r; in January from 2018 the amount is 16r/4 = 4r, and
        // from the ninth night on it is 2r.
        long long amount = From2018(night) ? base * 2 : base;
        if (month < 5 || month > 10) {
            amount /= From2018(night) ? 4 : 2;
        }
        if (i >= 8) {
            amount /= 2;
        }
        brutoEighths += amount * persons;
    }
    // Adding 4 before dividing by 8 rounds halves up: 1004 eighths gives 126 cents, not 125.
    const long long brutoCents = (brutoEighths + 4) / 8; // halves upward
    // For example, 126 cents gives (126+5)/10 = 13 cents.
    const long long ivaCents = (brutoCents + 5) / 10;    // a tenth, halves upward
    const float rate =
        static_cast<float>(kRate2016Cents[category]) / 100.0f * (From2018(arrival) ? 2.0f : 1.0f);
    return {rate, static_cast<double>(brutoCents) / 100.0, static_cast<double>(ivaCents) / 100.0};
}
