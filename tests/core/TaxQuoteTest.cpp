/*
 * Tests the original one-table quote: `ComputeTaxQuote` on worked examples and on the edges of the
 * two reductions (low season and the ninth night), `CountNights` over leap days and reversed
 * dates, and `RoundToCents` against the library's rounding. Random stays are checked against
 * `QuoteNightByNight`, a clerk's rule kept in integer eighths of a cent so it needs no rounding
 * until the end.
 */
#include "core/TaxQuote.h"
#include "core/Categories.h"
#include "tests/support/MoneyValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

struct QuoteCase {
    const char* what;
    CalendarDate arrival;
    CalendarDate departure;
    float rate;
    std::int32_t persons;
    std::int32_t nights;
    double bruto;
    double iva;
    double total;
};

// Example, L1 l>8: 3 persons at 1,00 € from 20 April to 5 May. Eight low nights at 1,50 are 12,00,
// three more low nights halved again at 0,75 are 2,25, and four May nights halved at 1,50 are
// 6,00, giving 20,25 bruto. The IVA of 2,025 rounds up to 2,03.
const QuoteCase kQuoteCases[] = {
    // The worked examples.
    {"H1 short", MakeDate(2016, 7, 10), MakeDate(2016, 7, 17), 2.0f, 2, 7, 28.00, 2.80, 30.80},
    {"H1 long", MakeDate(2016, 8, 1), MakeDate(2016, 8, 11), 2.0f, 2, 10, 36.00, 3.60, 39.60},
    {"L2 half cent up", MakeDate(2016, 11, 10), MakeDate(2016, 11, 19), 0.5f, 1, 9, 2.13, 0.21,
     2.34},
    {"H2 h<=8", MakeDate(2016, 10, 25), MakeDate(2016, 11, 6), 1.5f, 2, 12, 25.50, 2.55, 28.05},
    {"H2 h>8", MakeDate(2016, 10, 10), MakeDate(2016, 11, 20), 2.0f, 4, 41, 158.00, 15.80, 173.80},
    {"L1 l>8, iva half up", MakeDate(2017, 4, 20), MakeDate(2017, 5, 5), 1.0f, 3, 15, 20.25, 2.03,
     22.28},
    {"L1 h>8", MakeDate(2017, 3, 20), MakeDate(2017, 5, 10), 1.5f, 1, 51, 25.50, 2.55, 28.05},
    {"L2 over clock change", MakeDate(2017, 3, 20), MakeDate(2017, 3, 30), 1.0f, 2, 10, 9.00, 0.90,
     9.90},
    {"L2 over new year", MakeDate(2016, 12, 20), MakeDate(2017, 1, 5), 0.5f, 3, 16, 9.00, 0.90,
     9.90},
    {"largest", MakeDate(2016, 7, 1), MakeDate(2016, 12, 28), 2.0f, 999, 180, 159340.50, 15934.05,
     175274.55},
    // Edges of the two reductions.
    {"eight nights, no reduction", MakeDate(2016, 7, 1), MakeDate(2016, 7, 9), 1.0f, 1, 8, 8.00,
     0.80, 8.80},
    {"ninth night halved", MakeDate(2016, 7, 1), MakeDate(2016, 7, 10), 1.0f, 1, 9, 8.50, 0.85,
     9.35},
    {"October to 1 November all high", MakeDate(2016, 10, 25), MakeDate(2016, 11, 1), 1.0f, 1, 7,
     7.00, 0.70, 7.70},
    {"April to 1 May all low", MakeDate(2017, 4, 25), MakeDate(2017, 5, 1), 1.0f, 2, 6, 6.00, 0.60,
     6.60},
    {"31 October one high night", MakeDate(2016, 10, 31), MakeDate(2016, 11, 1), 1.0f, 1, 1, 1.00,
     0.10, 1.10},
    {"30 April one low, one high", MakeDate(2017, 4, 30), MakeDate(2017, 5, 2), 1.0f, 1, 2, 1.50,
     0.15, 1.65},
    {"one low night after the eighth is a quarter", MakeDate(2016, 11, 1), MakeDate(2016, 11, 10),
     1.0f, 1, 9, 4.25, 0.43, 4.68},
};

TEST(ComputeTaxQuote, WorkedExamplesAndEdges) {
    for (const QuoteCase& c : kQuoteCases) {
        SCOPED_TRACE(c.what);
        const TaxQuote quote = ComputeTaxQuote(c.arrival, c.departure, c.rate, c.persons);
        EXPECT_EQ(quote.nights, c.nights);
        EXPECT_EQ(quote.rate, c.rate);
        EXPECT_EQ(quote.bruto, Euros(c.bruto));
        EXPECT_EQ(quote.iva, Euros(c.iva));
        EXPECT_EQ(quote.total, Euros(c.total));
    }
}

// Counts calendar dates, so 28 February to 1 March 2016 includes the leap day, and a reversed stay
// gives a negative count rather than an error.
TEST(CountNights, CountsCalendarDaysWhateverTheClockDoes) {
    EXPECT_EQ(CountNights(MakeDate(2017, 3, 26), MakeDate(2017, 3, 27)), 1);
    EXPECT_EQ(CountNights(MakeDate(2017, 3, 25), MakeDate(2017, 3, 28)), 3);
    EXPECT_EQ(CountNights(MakeDate(2017, 10, 28), MakeDate(2017, 10, 30)), 2);
    EXPECT_EQ(CountNights(MakeDate(2016, 2, 28), MakeDate(2016, 3, 1)), 2);
    EXPECT_EQ(CountNights(MakeDate(2016, 7, 5), MakeDate(2016, 7, 1)), -4);
}

// Halves go away from zero in both directions: 2.125 → 2.13 and -2.125 → -2.13.
TEST(RoundToCents, HalvesGoAwayFromZero) {
    EXPECT_EQ(RoundToCents(2.125), 2.13);
    EXPECT_EQ(RoundToCents(2.375), 2.38);
    EXPECT_EQ(RoundToCents(2.025), 2.03);
    EXPECT_EQ(RoundToCents(-2.125), -2.13);
    EXPECT_EQ(RoundToCents(28.0), 28.0);
}

// The same double, bit for bit, as the C library's round would give: halves, signs, zeros of
// either sign, amounts of every size, values already whole, infinities and not-a-number.
TEST(RoundToCents, AgreesBitForBitWithTheLibrarysRound) {
    // The reference is `round(x·100)/100` in double. `same` compares bytes, so 0.0 and -0.0
    // differ, while any NaN matches any NaN.
    const auto library = [](double x) { return std::round(x * 100.0) / 100.0; };
    const auto same = [](double a, double b) {
        return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
    };
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.004,
                                  -0.004,
                                  0.005,
                                  -0.005,
                                  0.0049999,
                                  2.675,
                                  1.005,
                                  -1.005,
                                  0.125,
                                  -0.125,
                                  45035996273704.96,
                                  45035996273704.955,
                                  1e15,
                                  -1e15,
                                  1e300,
                                  -1e300,
                                  5e-324,
                                  -5e-324,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 random(20161201);
    for (int i = 0; i < 200000; ++i) {
        // Scales run from 10^-6 to 10^13, so amounts range from millionths to above 10^16.
        const double scale = std::pow(10.0, static_cast<double>(random() % 20) - 6);
        const double value = static_cast<double>(random() % 10000000) / 1000.0 * scale;
        values.push_back(i % 2 == 0 ? value : -value);
        // Values k/8 with odd k become exact halves of a cent after ×100 (12.5·k), which tests
        // ties directly.
        values.push_back(static_cast<double>(random() % 1000000) / 8.0); // exact eighths: ties
    }
    for (const double x : values) {
        // Stops at the first disagreement and prints the value in hex, so its exact bits are
        // visible.
        ASSERT_TRUE(same(RoundToCents(x), library(x))) << std::hexfloat << x;
    }
}

// The rule as a clerk would apply it by hand: every night at the rate × persons, halved when
// it begins between November and April, halved again from the ninth night on. Amounts are kept
// in whole eighths of a cent, so the sum is exact.
struct HandQuote {
    // Whole cents turned back into euros, compared through `Euros` like the quote's amounts.
    double bruto;
    double iva;
};

HandQuote QuoteNightByNight(CalendarDate arrival, std::int32_t nights, float rate,
                            std::int32_t persons) {
    // A rate of 2,00 € for 2 persons gives 16 × 100 × 2 = 3200 eighths (4,00 €). The ×100 makes
    // every night divisible by 4, so both halvings below stay exact.
    const long long eighthsPerNight = std::llround(rate * 8.0) * 100 * persons; // 1/8 cent
    long long brutoEighths = 0;
    for (std::int32_t i = 0; i < nights; ++i) {
        const unsigned month = static_cast<unsigned>(AddDays(arrival, i).month());
        long long night = eighthsPerNight;
        // Months 1–4 and 11–12 are low season, judged on the date each night begins.
        if (month < 5 || month > 10) {
            night /= 2;
        }
        // `i` counts from zero, so 8 is the ninth night.
        if (i >= 8) {
            night /= 2;
        }
        brutoEighths += night;
    }
    // Adding 4 before dividing by 8 rounds half a cent up. Example: rate 0,50, 1 person, 9 low
    // nights gives 8 × 200 + 100 = 1700 eighths, and (1700 + 4) / 8 = 213 cents.
    const long long brutoCents = (brutoEighths + 4) / 8; // halves upward
    // IVA is a tenth of the rounded bruto, rounded half up: (213 + 5) / 10 = 21 cents.
    const long long ivaCents = (brutoCents + 5) / 10;
    return {static_cast<double>(brutoCents) / 100.0, static_cast<double>(ivaCents) / 100.0};
}

TEST(ComputeTaxQuote, AgreesWithTheNightByNightRuleOnRandomStays) {
    std::mt19937_64 random(20161201);
    std::uniform_int_distribution<int> category(kFirstCategory, kLastCategory);
    std::uniform_int_distribution<std::int32_t> persons(1, 999);
    std::uniform_int_distribution<std::int32_t> nights(1, 180);
    const int firstDay = 0;
    const int lastDay = CountNights(MakeDate(2016, 7, 1), MakeDate(2035, 12, 31));
    std::uniform_int_distribution<int> arrivalDay(firstDay, lastDay);

    int mismatches = 0;
    for (int i = 0; i < 200000 && mismatches < 10; ++i) {
        // Rates come only from the original table, and `ComputeTaxQuote` takes the rate as given,
        // so no change of law enters this comparison.
        const float rate = RateForCategory(category(random))->rate;
        const std::int32_t p = persons(random);
        const std::int32_t n = nights(random);
        const CalendarDate arrival = AddDays(MakeDate(2016, 7, 1), arrivalDay(random));
        const CalendarDate departure = AddDays(arrival, n);

        const TaxQuote quote = ComputeTaxQuote(arrival, departure, rate, p);
        const HandQuote expected = QuoteNightByNight(arrival, n, rate, p);
        const bool same = quote.nights == n && quote.bruto == Euros(expected.bruto) &&
                          quote.iva == Euros(expected.iva) &&
                          quote.total == Euros(expected.bruto + expected.iva);
        if (!same) {
            ++mismatches;
            ADD_FAILURE() << FormatIsoDate(arrival) << " +" << n << " nights, rate " << rate << ", "
                          << p << " persons: got " << quote.bruto.Text() << "/" << quote.iva.Text()
                          << ", expected " << expected.bruto << "/" << expected.iva;
        }
    }
}

} // namespace
