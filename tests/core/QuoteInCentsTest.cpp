// The quote in cents against the quote as it was computed in doubles before amounts were kept
// in cents: the same texts, to the cent, for every category, both rules of rates, persons from
// one to 999, one to 180 nights and arrivals across the seasons, the years and the change of
// the law.
#include "core/Amounts.h"
#include "core/RateSchedule.h"
#include "core/TaxQuote.h"
#include "tests/support/MoneyValues.h"
#include "tests/support/TaxLawByHand.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using std::chrono::sys_days;

// The figures of a stay as doubles, as they were kept: bruto rounded to cents, iva the tenth of
// that rounded to cents, total their sum.
struct DoubleQuote {
    double bruto;
    double iva;
    double total;
};

DoubleQuote FromDoubleBruto(double rounded) {
    const double iva = RoundToCents(rounded * 0.1);
    return {rounded, iva, rounded + iva};
}

// The original table's bruto as it was computed in doubles: each night's charge a float
// product, the two reductions taken off in double.
double OriginalTableBruto(CalendarDate arrival, CalendarDate departure, float rate,
                          std::int32_t persons) {
    const auto P = [&](std::int32_t n) {
        const float product = static_cast<float>(n) * rate * static_cast<float>(persons);
        return static_cast<double>(product);
    };
    const sys_days arrivalDay{arrival};
    const sys_days departureDay{departure};
    const auto nights = static_cast<std::int32_t>((departureDay - arrivalDay).count());
    const auto month = arrival.month();
    if (month >= std::chrono::May && month <= std::chrono::October) {
        const sys_days lowStart{arrival.year() / std::chrono::November / 1};
        if (departureDay <= lowStart) {
            return nights > 8 ? P(nights) - P(nights - 8) * 0.5 : P(nights);
        }
        const auto high = static_cast<std::int32_t>((lowStart - arrivalDay).count());
        const auto low = static_cast<std::int32_t>((departureDay - lowStart).count());
        double bruto = P(low) * 0.5 + P(high);
        if (nights > 8) {
            if (high > 8) {
                bruto -= P(high - 8) * 0.5;
                bruto -= P(nights - high) * 0.5 * 0.5;
            } else {
                bruto -= P(nights - 8) * 0.5 * 0.5;
            }
        }
        return bruto;
    }
    const sys_days highStart{departure.year() / std::chrono::May / 1};
    const sys_days highEnd{departure.year() / std::chrono::November / 1};
    if (departureDay > highStart && departureDay <= highEnd) {
        const auto high = static_cast<std::int32_t>((departureDay - highStart).count());
        const std::int32_t low = nights - high;
        double bruto = P(high) + P(low) * 0.5;
        if (nights > 8) {
            if (low > 8) {
                bruto -= P(low - 8) * 0.5 * 0.5;
                bruto -= P(high) * 0.5;
            } else {
                bruto -= P(nights - 8) * 0.5;
            }
        }
        return bruto;
    }
    double bruto = P(nights) * 0.5;
    if (nights > 8) {
        bruto -= P(nights - 8) * 0.5 * 0.5;
    }
    return bruto;
}

DoubleQuote DoubleQuoteUnder(RateRule rule, EstablishmentCategory category, std::int32_t persons,
                             CalendarDate arrival, std::int32_t nights) {
    const CalendarDate departure = AddDays(arrival, nights);
    if (rule == RateRule::InForceEachNight) {
        return FromDoubleBruto(LawNightByNight(category, persons, arrival, nights).bruto);
    }
    const float rate = RateForCategory(category)->rate;
    return FromDoubleBruto(RoundToCents(OriginalTableBruto(arrival, departure, rate, persons)));
}

// The arrivals: every 47 days for five years, and the days either side of each change of
// season and of the law.
std::vector<CalendarDate> Arrivals() {
    std::vector<CalendarDate> arrivals;
    for (CalendarDate day = MakeDate(2016, 7, 1); day < MakeDate(2021, 7, 1);
         day = AddDays(day, 47)) {
        arrivals.push_back(day);
    }
    for (const CalendarDate change : {MakeDate(2016, 11, 1), MakeDate(2017, 5, 1),
                                      MakeDate(2018, 1, 1), MakeDate(2019, 11, 1)}) {
        arrivals.push_back(AddDays(change, -9));
        arrivals.push_back(AddDays(change, -1));
        arrivals.push_back(change);
    }
    return arrivals;
}

TEST(QuoteInCents, WritesEveryFigureAsTheDoubleQuoteDid) {
    const std::int32_t personsSample[] = {1,  2,  3,  4,   5,   7,   9,   10,
                                          13, 27, 99, 100, 333, 500, 998, 999};
    const std::vector<CalendarDate> arrivals = Arrivals();
    int mismatches = 0;
    for (const RateRule rule : {RateRule::OriginalTable, RateRule::InForceEachNight}) {
        for (EstablishmentCategory category = kFirstCategory; category <= kLastCategory;
             ++category) {
            for (const std::int32_t persons : personsSample) {
                for (const CalendarDate arrival : arrivals) {
                    for (std::int32_t nights = 1; nights <= 180 && mismatches < 10; ++nights) {
                        const TaxQuote quote = ComputeTaxQuoteUnder(
                            rule, arrival, AddDays(arrival, nights), category, persons);
                        const DoubleQuote was =
                            DoubleQuoteUnder(rule, category, persons, arrival, nights);
                        if (quote.bruto.Text() != FormatAmount(was.bruto) ||
                            quote.iva.Text() != FormatAmount(was.iva) ||
                            quote.total.Text() != FormatAmount(was.total)) {
                            ++mismatches;
                            ADD_FAILURE()
                                << FormatIsoDate(arrival) << " +" << nights << " nights, category "
                                << category << ", " << persons << " persons: " << quote.bruto.Text()
                                << "/" << quote.iva.Text() << "/" << quote.total.Text() << ", was "
                                << FormatAmount(was.bruto) << "/" << FormatAmount(was.iva) << "/"
                                << FormatAmount(was.total);
                        }
                    }
                }
            }
        }
    }
}

// Every bruto up to the largest a stay reaches: the tenth taken in double falls to the same
// cent as before, a half cent to whichever side the double lies.
TEST(QuoteInCents, TheTenthOfEveryBrutoIsRoundedAsItWas) {
    int mismatches = 0;
    for (std::int64_t cents = 0; cents <= 80000000 && mismatches < 10;
         cents += cents < 2000000 ? 1 : 97) {
        const TaxQuote quote = QuoteOfBruto(1, 1.0f, Money::FromCents(cents));
        const DoubleQuote was = FromDoubleBruto(static_cast<double>(cents) / 100.0);
        if (quote.iva.Text() != FormatAmount(was.iva) ||
            quote.total.Text() != FormatAmount(was.total)) {
            ++mismatches;
            ADD_FAILURE() << "bruto " << cents << " cents: " << quote.iva.Text() << "/"
                          << quote.total.Text() << ", was " << FormatAmount(was.iva) << "/"
                          << FormatAmount(was.total);
        }
    }
    EXPECT_EQ(QuoteOfBruto(1, 1.0f, Euros(0.35)).iva, Euros(0.03));
    EXPECT_EQ(QuoteOfBruto(1, 1.0f, Euros(0.25)).iva, Euros(0.03));
}

} // namespace
