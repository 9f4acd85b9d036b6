#include "core/TaxQuote.h"

#include <cmath>

namespace {

using std::chrono::sys_days;

bool IsHighSeasonMonth(std::chrono::month month) {
    return month >= std::chrono::May && month <= std::chrono::October;
}

// The stay's amounts are formed in single precision, as the register's figures always were:
// nights × rate, then × persons, each product a float. With the category rates and validated
// input every product is an exact multiple of 0.125, so nothing is lost.
class NightCharge {
  public:
    NightCharge(float rate, std::int32_t persons) : rate_(rate), persons_(persons) {}
    double operator()(std::int32_t nights) const {
        const float product = static_cast<float>(nights) * rate_ * static_cast<float>(persons_);
        return static_cast<double>(product);
    }

  private:
    float rate_;
    std::int32_t persons_;
};

// Arrival from May to October. Nights from 1 November on are low season.
double HighSeasonArrivalBruto(CalendarDate arrival, sys_days arrivalDay, sys_days departureDay,
                              std::int32_t nights, const NightCharge& P) {
    const sys_days lowSeasonStart{arrival.year() / std::chrono::November / 1};
    if (departureDay <= lowSeasonStart) {
        double bruto = P(nights);
        if (nights > 8) {
            bruto -= P(nights - 8) * 0.5; // from the ninth night on, half
        }
        return bruto;
    }
    const auto high = static_cast<std::int32_t>((lowSeasonStart - arrivalDay).count());
    const auto low = static_cast<std::int32_t>((departureDay - lowSeasonStart).count());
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

// Arrival from November to April. Nights from 1 May on are high season.
double LowSeasonArrivalBruto(CalendarDate departure, sys_days departureDay, std::int32_t nights,
                             const NightCharge& P) {
    const sys_days highSeasonStart{departure.year() / std::chrono::May / 1};
    const sys_days highSeasonEnd{departure.year() / std::chrono::November / 1};
    if (departureDay > highSeasonStart && departureDay <= highSeasonEnd) {
        const auto high = static_cast<std::int32_t>((departureDay - highSeasonStart).count());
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

// std::round, without a call into the maths library: every quote rounds twice. Below 2^52 the
// value's whole part fits in an integer and its fraction is exact; from there on every double
// is whole (or infinite, or not a number) and is its own rounding. The sign is copied back so
// that -0.3 gives -0.0, as std::round gives it.
double RoundHalfAwayFromZero(double x) {
    if (!(std::fabs(x) < 0x1p52)) {
        return x;
    }
    const auto whole = static_cast<double>(static_cast<std::int64_t>(x)); // toward zero
    const double rounded = std::fabs(x - whole) >= 0.5 ? whole + std::copysign(1.0, x) : whole;
    return std::copysign(rounded, x);
}

// The cents RoundToCents rounds `euros` to: the whole number it divides by a hundred.
Money NearestCent(double euros) {
    return Money::FromCents(static_cast<std::int64_t>(RoundHalfAwayFromZero(euros * 100.0)));
}

} // namespace

std::int32_t CountNights(CalendarDate arrival, CalendarDate departure) {
    return static_cast<std::int32_t>((sys_days{departure} - sys_days{arrival}).count());
}

double RoundToCents(double x) {
    return RoundHalfAwayFromZero(x * 100.0) / 100.0;
}

TaxQuote ComputeTaxQuote(CalendarDate arrival, CalendarDate departure, float rate,
                         std::int32_t persons) {
    const NightCharge P(rate, persons);
    // Each date becomes a day number once; the seasons' limits are compared with those.
    const sys_days arrivalDay{arrival};
    const sys_days departureDay{departure};
    const auto nights = static_cast<std::int32_t>((departureDay - arrivalDay).count());
    const double bruto = IsHighSeasonMonth(arrival.month())
                             ? HighSeasonArrivalBruto(arrival, arrivalDay, departureDay, nights, P)
                             : LowSeasonArrivalBruto(departure, departureDay, nights, P);
    return QuoteOfBruto(nights, rate, NearestCent(bruto));
}

TaxQuote QuoteOfBruto(std::int32_t nights, float rate, Money bruto) {
    TaxQuote quote;
    quote.nights = nights;
    quote.rate = rate;
    quote.bruto = bruto;
    // The tenth is taken of the euros in double, as the register's figures always were: a
    // half cent falls to whichever side the double lies (a bruto of 0,35 gives 0,03).
    quote.iva = NearestCent(bruto.Stored() * 0.1);
    quote.total = quote.bruto + quote.iva;
    return quote;
}
