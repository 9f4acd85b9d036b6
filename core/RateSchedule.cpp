#include "core/RateSchedule.h"

#include <algorithm>
#include <cmath>

namespace {

using std::chrono::sys_days;

// From 1 January 2018 (Ley 13/2017) every rate is doubled and a low-season night pays a
// quarter of the rate instead of half.
constexpr std::array<CategoryRate, kCategoryCount> kRates2018 = [] {
    constexpr CategoryRate r400{4.0f, "4,00 €"};
    constexpr CategoryRate r300{3.0f, "3,00 €"};
    constexpr CategoryRate r200{2.0f, "2,00 €"};
    constexpr CategoryRate r100{1.0f, "1,00 €"};
    return std::array<CategoryRate, kCategoryCount>{
        r400, r400, r400, r300, r300, r200, r200, r200, r400, r400,
        r300, r200, r200, r200, r200, r200, r100, r100, r200,
    };
}();

// A change of the law is one more row here.
constexpr std::array<RatePeriod, 2> kPeriods{{
    {MakeDate(2016, 7, 1), kOriginalRates, 50, 50, 8},
    {MakeDate(2018, 1, 1), kRates2018, 25, 50, 8},
}};

constexpr int kWholePercent = 100;

bool IsLowSeason(CalendarDate date) {
    const std::chrono::month month = date.month();
    return month < std::chrono::May || month > std::chrono::October;
}

// The first date after `date` on which the season changes: 1 May or 1 November.
CalendarDate NextSeasonChange(CalendarDate date) {
    const std::chrono::year year = date.year();
    if (!IsLowSeason(date)) {
        return {year, std::chrono::November, std::chrono::day{1}};
    }
    const std::chrono::year mayYear =
        date.month() >= std::chrono::November ? year + std::chrono::years{1} : year;
    return {mayYear, std::chrono::May, std::chrono::day{1}};
}

// What one person pays for one night, in millionths of a euro: the rate in cents times the two
// shares in percent. Exact for any rate in whole cents and shares in whole percent.
std::int64_t NightCharge(const RatePeriod& period, EstablishmentCategory category, bool lowSeason,
                         bool longStay) {
    const auto cents = static_cast<std::int64_t>(std::lround(
        static_cast<double>(period.rates[static_cast<std::size_t>(category)].rate) * 100.0));
    const int season = lowSeason ? period.lowSeasonPercent : kWholePercent;
    const int stay = longStay ? period.longStayPercent : kWholePercent;
    return cents * season * stay;
}

using PeriodIterator = decltype(kPeriods)::const_iterator;

// The first period that begins after `date`; the end of the table when there is none.
PeriodIterator FirstPeriodAfter(CalendarDate date) {
    return std::upper_bound(
        kPeriods.begin(), kPeriods.end(), sys_days{date},
        [](sys_days day, const RatePeriod& period) { return day < sys_days{period.firstNight}; });
}

// The stay is charged in runs of nights that share period, season and long-stay share; a run
// ends where any of them changes.
std::int64_t BrutoMillionths(CalendarDate arrival, std::int32_t nights,
                             EstablishmentCategory category, std::int32_t persons) {
    std::int64_t bruto = 0;
    std::int32_t charged = 0;
    CalendarDate date = arrival;
    while (charged < nights) {
        const RatePeriod& period = PeriodOn(date);
        const PeriodIterator next = FirstPeriodAfter(date);

        std::int32_t run = std::min(nights - charged, CountNights(date, NextSeasonChange(date)));
        if (next != kPeriods.end()) {
            run = std::min(run, CountNights(date, next->firstNight));
        }
        const bool longStay = charged >= period.longStayNights;
        if (!longStay) {
            run = std::min(run, period.longStayNights - charged);
        }
        bruto += run * NightCharge(period, category, IsLowSeason(date), longStay);
        charged += run;
        date = AddDays(date, run);
    }
    return bruto * persons;
}

} // namespace

const RatePeriod& PeriodOn(CalendarDate date) {
    const PeriodIterator next = FirstPeriodAfter(date);
    return next == kPeriods.begin() ? kPeriods.front() : *(next - 1);
}

std::optional<CategoryRate> RateOn(RateRule rule, EstablishmentCategory category,
                                   CalendarDate date) {
    if (rule == RateRule::OriginalTable || !IsValidCategory(category)) {
        return RateForCategory(category);
    }
    return PeriodOn(date).rates[static_cast<std::size_t>(category)];
}

TaxQuote ComputeScheduledTaxQuote(CalendarDate arrival, CalendarDate departure,
                                  EstablishmentCategory category, std::int32_t persons) {
    const std::int32_t nights = CountNights(arrival, departure);
    // To whole cents, halves upward: bruto is never negative.
    const std::int64_t brutoCents =
        (BrutoMillionths(arrival, nights, category, persons) + 5000) / 10000;
    return QuoteOfBruto(nights, PeriodOn(arrival).rates[static_cast<std::size_t>(category)].rate,
                        Money::FromCents(brutoCents));
}

TaxQuote ComputeTaxQuoteUnder(RateRule rule, CalendarDate arrival, CalendarDate departure,
                              EstablishmentCategory category, std::int32_t persons) {
    if (rule == RateRule::InForceEachNight) {
        return ComputeScheduledTaxQuote(arrival, departure, category, persons);
    }
    return ComputeTaxQuote(arrival, departure, RateForCategory(category)->rate, persons);
}
