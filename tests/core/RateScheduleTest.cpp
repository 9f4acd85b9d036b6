/*
 * Tests how the rate schedule prices stays under two rules: `kOriginal` keeps the first table for
 * every date, and `kInForce` takes the period in force on each night. The checks run from
 * hand-computed stays through `ComputeTaxQuoteUnder`, `RateOn` lookups and the periods `PeriodOn`
 * returns for each date. They end with random stays, where `ComputeScheduledTaxQuote` must match
 * the night-by-night law and, for stays ending before 2018, `ComputeTaxQuote` bit for bit.
 * `PeriodsInForce` rebuilds the schedule's rows from `PeriodOn` alone, so the row checks depend
 * only on what quotes would see.
 */
#include "core/RateSchedule.h"
#include "tests/support/MoneyValues.h"

#include "core/Amounts.h"
#include "tests/support/TaxLawByHand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr EstablishmentCategory kFiveStars = 1;  // 2,00 € until 2017, 4,00 € from 2018
constexpr EstablishmentCategory kFourStars = 3;  // 1,50 €, then 3,00 €
constexpr EstablishmentCategory kThreeStars = 5; // 1,00 €, then 2,00 €
constexpr EstablishmentCategory kHostal = 16;    // 0,50 €, then 1,00 €
constexpr EstablishmentCategory kAlbergue = 17;  // 0,50 €, then 1,00 €

// One hand-computed stay: the rule, category, persons and dates in, and the per-night rate and
// euro amounts expected out. Nights are not stored; the test derives them with `CountNights`.
struct ScheduleCase {
    const char* what;
    RateRule rule;
    EstablishmentCategory category;
    std::int32_t persons;
    CalendarDate arrival;
    CalendarDate departure;
    // In every row, including those across a change of law, this is the rate in force on the
    // arrival night, e.g. 0,50 € for a hostal arriving 28 December 2017.
    float rate;
    double bruto;
    double iva;
    double total;
};

// Worked example of the in-force low season: five stars, 1 person, 10 to 19 November 2026 gives
// 4,00 € × 25 % = 1,00 € for each of the first eight nights and 0,50 € for the ninth, so 8,50
// bruto, 0,85 IVA.
constexpr RateRule kOriginal = RateRule::OriginalTable;
constexpr RateRule kInForce = RateRule::InForceEachNight;

// Worked out by hand, night by night.
const ScheduleCase kScheduleCases[] = {
    // The worked examples of the original rules, under the original table.
    {"H1 short", kOriginal, kFiveStars, 2, MakeDate(2016, 7, 10), MakeDate(2016, 7, 17), 2.0f,
     28.00, 2.80, 30.80},
    {"H1 long", kOriginal, kFiveStars, 2, MakeDate(2016, 8, 1), MakeDate(2016, 8, 11), 2.0f, 36.00,
     3.60, 39.60},
    {"L2 half cent up", kOriginal, kHostal, 1, MakeDate(2016, 11, 10), MakeDate(2016, 11, 19), 0.5f,
     2.13, 0.21, 2.34},
    {"H2 h<=8", kOriginal, kFourStars, 2, MakeDate(2016, 10, 25), MakeDate(2016, 11, 6), 1.5f,
     25.50, 2.55, 28.05},
    {"H2 h>8", kOriginal, kFiveStars, 4, MakeDate(2016, 10, 10), MakeDate(2016, 11, 20), 2.0f,
     158.00, 15.80, 173.80},
    {"L1 l>8", kOriginal, kThreeStars, 3, MakeDate(2017, 4, 20), MakeDate(2017, 5, 5), 1.0f, 20.25,
     2.03, 22.28},
    {"L1 h>8", kOriginal, kFourStars, 1, MakeDate(2017, 3, 20), MakeDate(2017, 5, 10), 1.5f, 25.50,
     2.55, 28.05},
    {"L2 over clock change", kOriginal, kThreeStars, 2, MakeDate(2017, 3, 20),
     MakeDate(2017, 3, 30), 1.0f, 9.00, 0.90, 9.90},
    {"L2 over new year", kOriginal, kHostal, 3, MakeDate(2016, 12, 20), MakeDate(2017, 1, 5), 0.5f,
     9.00, 0.90, 9.90},
    {"largest", kOriginal, kFiveStars, 999, MakeDate(2016, 7, 1), MakeDate(2016, 12, 28), 2.0f,
     159340.50, 15934.05, 175274.55},
    // The original table knows no other period: a stay of 2026 pays the 2016 rates.
    {"2026 under the original table", kOriginal, kFiveStars, 2, MakeDate(2026, 7, 10),
     MakeDate(2026, 7, 17), 2.0f, 28.00, 2.80, 30.80},
    // The law in force on each night.
    {"2026 high season, double rate", kInForce, kFiveStars, 2, MakeDate(2026, 7, 10),
     MakeDate(2026, 7, 17), 4.0f, 56.00, 5.60, 61.60},
    {"2026 low season, a quarter, ninth night halved", kInForce, kFiveStars, 1,
     MakeDate(2026, 11, 10), MakeDate(2026, 11, 19), 4.0f, 8.50, 0.85, 9.35},
    {"across 1 January 2018, each night under its own period", kInForce, kHostal, 2,
     MakeDate(2017, 12, 28), MakeDate(2018, 1, 4), 0.5f, 3.50, 0.35, 3.85},
    {"across 1 January 2018 with the long-stay half", kInForce, kFiveStars, 1,
     MakeDate(2017, 12, 25), MakeDate(2018, 1, 5), 2.0f, 9.50, 0.95, 10.45},
    {"across 1 May 2018", kInForce, kFourStars, 1, MakeDate(2018, 4, 28), MakeDate(2018, 5, 3),
     3.0f, 8.25, 0.83, 9.08},
    {"across 1 November 2019 with the long-stay half", kInForce, kHostal, 3, MakeDate(2019, 10, 25),
     MakeDate(2019, 11, 6), 1.0f, 23.25, 2.33, 25.58},
    {"the smallest night, an eighth of a euro", kInForce, kAlbergue, 1, MakeDate(2018, 11, 1),
     MakeDate(2018, 11, 10), 1.0f, 2.13, 0.21, 2.34},
    {"a 2016 stay is the same under both rules", kInForce, kFiveStars, 4, MakeDate(2016, 10, 10),
     MakeDate(2016, 11, 20), 2.0f, 158.00, 15.80, 173.80},
};

// Each row is traced by hand. H1 short: 2,00 € × 2 persons × 7 high nights = 28,00, IVA 10 % =
// 2,80, total 30,80. L2: 0,50 € halved for low season is 0,25 € for eight nights (2,00), then
// 0,125 € for the ninth, so 2,125 rounds to 2,13.
TEST(ComputeTaxQuoteUnder, HandComputedStays) {
    for (const ScheduleCase& c : kScheduleCases) {
        SCOPED_TRACE(c.what);
        const TaxQuote quote =
            ComputeTaxQuoteUnder(c.rule, c.arrival, c.departure, c.category, c.persons);
        EXPECT_EQ(quote.nights, CountNights(c.arrival, c.departure));
        EXPECT_EQ(quote.rate, c.rate);
        EXPECT_EQ(quote.bruto, Euros(c.bruto));
        EXPECT_EQ(quote.iva, Euros(c.iva));
        EXPECT_EQ(quote.total, Euros(c.total));
    }
}

// The original table ignores the date (2030 still pays 2,00 €), while the in-force rule switches
// between 31 December 2017 and 1 January 2018. Categories -1 and 19 get no rate under either rule.
TEST(RateOn, TheOriginalTableForEveryDateTheLawByDate) {
    const CalendarDate lastOf2017 = MakeDate(2017, 12, 31);
    const CalendarDate firstOf2018 = MakeDate(2018, 1, 1);
    EXPECT_EQ(RateOn(kOriginal, kFiveStars, MakeDate(2030, 8, 1))->label, "2,00 €");
    EXPECT_EQ(RateOn(kInForce, kFiveStars, lastOf2017)->label, "2,00 €");
    EXPECT_EQ(RateOn(kInForce, kFiveStars, firstOf2018)->label, "4,00 €");
    EXPECT_EQ(RateOn(kInForce, kFourStars, firstOf2018)->label, "3,00 €");
    EXPECT_EQ(RateOn(kInForce, kThreeStars, firstOf2018)->label, "2,00 €");
    EXPECT_EQ(RateOn(kInForce, kHostal, firstOf2018)->label, "1,00 €");
    EXPECT_EQ(RateOn(kInForce, 18, firstOf2018)->rate, 2.0f);
    for (const EstablishmentCategory none : {-1, 19}) {
        EXPECT_FALSE(RateOn(kOriginal, none, firstOf2018).has_value());
        EXPECT_FALSE(RateOn(kInForce, none, firstOf2018).has_value());
    }
}

// Every period of the law as the quotes find them, night by night from before the tax began to
// long after the last change, in order of their first nights.
std::vector<RatePeriod> PeriodsInForce() {
    // Holds one copy of each distinct period, in the order the scan meets them.
    std::vector<RatePeriod> periods;
    const RatePeriod* last = nullptr;
    for (CalendarDate date = MakeDate(2000, 1, 1); date < MakeDate(2100, 1, 1);
         date = AddDays(date, 1)) {
        // A new period is recognised by the address of the reference `PeriodOn` returns, so every
        // date of one period must yield the same object. Since only two periods are expected and
        // the first begins 1 July 2016, dates before then must also yield the first period's
        // object.
        const RatePeriod& period = PeriodOn(date);
        if (&period != last) {
            periods.push_back(period);
            last = &period;
        }
    }
    return periods;
}

// What a new row of the schedule has to respect for the arithmetic to stay exact and the
// labels true.
TEST(RatePeriods, RowsInOrderWithLabelsTheirRatesInWholeCents) {
    const std::vector<RatePeriod> periods = PeriodsInForce();
    // `ASSERT` rather than `EXPECT`, so that `periods[1]` below is never read when fewer periods
    // are found.
    ASSERT_EQ(periods.size(), 2u);
    EXPECT_EQ(periods[0].firstNight, MakeDate(2016, 7, 1));
    EXPECT_EQ(periods[1].firstNight, MakeDate(2018, 1, 1));
    for (std::size_t i = 0; i < periods.size(); ++i) {
        SCOPED_TRACE(FormatIsoDate(periods[i].firstNight));
        if (i > 0) {
            EXPECT_LT(std::chrono::sys_days{periods[i - 1].firstNight},
                      std::chrono::sys_days{periods[i].firstNight});
        }
        for (const CategoryRate& rate : periods[i].rates) {
            EXPECT_GT(rate.rate, 0.0f);
            // A rate must be whole cents once widened to double: 1.5f gives exactly 150.0, while
            // 0.1f would give 10.000000149… and fail.
            const double cents = static_cast<double>(rate.rate) * 100.0;
            EXPECT_EQ(cents, std::round(cents));
            // The shown label must be the rate's own text with a decimal comma, e.g. 4.0 → "4,00
            // €".
            EXPECT_EQ(rate.label, FormatAmount(rate.rate, ',') + " €");
        }
    }
    for (EstablishmentCategory category = kFirstCategory; category <= kLastCategory; ++category) {
        SCOPED_TRACE(category);
        // The category number itself indexes `rates`, so each period's row keeps one entry per
        // category number.
        const auto index = static_cast<std::size_t>(category);
        // The first period agrees with `RateForCategory`, the table the plain `ComputeTaxQuote`
        // tests draw from, and every 2018 rate is exactly twice the earlier one.
        EXPECT_EQ(periods[0].rates[index].label, RateForCategory(category)->label);
        EXPECT_EQ(periods[1].rates[index].rate, 2.0f * periods[0].rates[index].rate);
    }
    // The low-season share drops from half to a quarter on the same night the rates double.
    EXPECT_EQ(PeriodOn(MakeDate(2017, 12, 31)).lowSeasonPercent, 50);
    EXPECT_EQ(PeriodOn(MakeDate(2018, 1, 1)).lowSeasonPercent, 25);
}

// Called with the last night (departure minus one day), so a stay leaving on 1 January 2018 counts
// as before 2018.
bool From2018(CalendarDate date) {
    return date.year() >= std::chrono::year{2018};
}

bool Crosses(CalendarDate arrival, CalendarDate departure, CalendarDate boundary) {
    using std::chrono::sys_days;
    // Both comparisons are strict, so the stay must have nights on both sides of the boundary.
    // Arriving on 28 December 2017 and leaving on 1 January 2018 does not cross, because its last
    // night is 31 December.
    return sys_days{arrival} < sys_days{boundary} && sys_days{boundary} < sys_days{departure};
}

bool CrossesMonthStart(CalendarDate arrival, CalendarDate departure, std::chrono::month month) {
    // Tries the first of the given month in every year from the arrival's to the departure's,
    // which covers a 180-night stay spanning a new year.
    for (int year = static_cast<int>(arrival.year()); year <= static_cast<int>(departure.year());
         ++year) {
        if (Crosses(arrival, departure,
                    CalendarDate{std::chrono::year{year}, month, std::chrono::day{1}})) {
            return true;
        }
    }
    return false;
}

TEST(ComputeScheduledTaxQuote, AgreesWithTheLawNightByNightOnRandomStays) {
    // A fixed seed makes every run draw the same stays, so a failure can be reproduced.
    std::mt19937_64 random(20180101);
    std::uniform_int_distribution<int> category(kFirstCategory, kLastCategory);
    std::uniform_int_distribution<std::int32_t> persons(1, 999);
    std::uniform_int_distribution<std::int32_t> nights(1, 180);
    const CalendarDate firstArrival = MakeDate(2016, 7, 1);
    std::uniform_int_distribution<int> anyArrival(
        0, CountNights(firstArrival, MakeDate(2035, 12, 31)));
    // One stay in four arrives in the 180 days before the change of law, so many cross it.
    const int changeOfLaw = CountNights(firstArrival, MakeDate(2018, 1, 1));
    // Arrivals 1 to 180 days before 1 January 2018. A stay of n nights arriving d days before it
    // crosses whenever n > d.
    std::uniform_int_distribution<int> nearChange(changeOfLaw - 180, changeOfLaw - 1);

    int acrossChange = 0, acrossMay = 0, acrossNovember = 0, mismatches = 0;
    // The loop stops after ten mismatches to keep the failure output short.
    for (int i = 0; i < 120000 && mismatches < 10; ++i) {
        const EstablishmentCategory c = category(random);
        const std::int32_t p = persons(random);
        const std::int32_t n = nights(random);
        const CalendarDate arrival =
            AddDays(firstArrival, i % 4 == 0 ? nearChange(random) : anyArrival(random));
        const CalendarDate departure = AddDays(arrival, n);
        acrossChange += Crosses(arrival, departure, MakeDate(2018, 1, 1));
        acrossMay += CrossesMonthStart(arrival, departure, std::chrono::May);
        acrossNovember += CrossesMonthStart(arrival, departure, std::chrono::November);

        const TaxQuote quote = ComputeScheduledTaxQuote(arrival, departure, c, p);
        const HandQuote expected = LawNightByNight(c, p, arrival, n);
        bool same = quote.nights == n && quote.rate == expected.rate &&
                    quote.bruto == Euros(expected.bruto) && quote.iva == Euros(expected.iva) &&
                    quote.total == Euros(expected.total());
        // Before 2018 the schedule is the original rule, to the last bit.
        if (!From2018(AddDays(departure, -1))) {
            const TaxQuote original = ComputeTaxQuote(arrival, departure, quote.rate, p);
            same = same && quote.bruto == original.bruto && quote.iva == original.iva &&
                   quote.total == original.total;
        }
        if (!same) {
            ++mismatches;
            ADD_FAILURE() << FormatIsoDate(arrival) << " +" << n << " nights, category " << c
                          << ", " << p << " persons: got " << quote.rate << " "
                          << quote.bruto.Text() << "/" << quote.iva.Text() << ", expected "
                          << expected.rate << " " << expected.bruto << "/" << expected.iva;
        }
    }
    // The draw covers every boundary the rule has.
    EXPECT_GT(acrossChange, 10000);
    // More than 10000 of the 120000 stays must cross each boundary. If the loop ends early on
    // mismatches, these checks fail as well.
    EXPECT_GT(acrossMay, 10000);
    EXPECT_GT(acrossNovember, 10000);
}

} // namespace
