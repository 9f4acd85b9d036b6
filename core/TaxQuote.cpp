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
double HighSeasonArrivalBruto(CalendarDate arrival, CalendarDate departure, std::int32_t nights,
                              const NightCharge& P) {
    const CalendarDate lowSeasonStart{arrival.year(), std::chrono::November, std::chrono::day{1}};
    if (sys_days{departure} <= sys_days{lowSeasonStart}) {
        double bruto = P(nights);
        if (nights > 8) {
            bruto -= P(nights - 8) * 0.5; // from the ninth night on, half
        }
        return bruto;
    }
    const std::int32_t high = CountNights(arrival, lowSeasonStart);
    const std::int32_t low = CountNights(lowSeasonStart, departure);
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
double LowSeasonArrivalBruto(CalendarDate departure, std::int32_t nights, const NightCharge& P) {
    const CalendarDate highSeasonStart{departure.year(), std::chrono::May, std::chrono::day{1}};
    const CalendarDate highSeasonEnd{departure.year(), std::chrono::November, std::chrono::day{1}};
    if (sys_days{departure} > sys_days{highSeasonStart} &&
        sys_days{departure} <= sys_days{highSeasonEnd}) {
        const std::int32_t high = CountNights(highSeasonStart, departure);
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

} // namespace

std::int32_t CountNights(CalendarDate arrival, CalendarDate departure) {
    return static_cast<std::int32_t>((sys_days{departure} - sys_days{arrival}).count());
}

double RoundToCents(double x) {
    return std::round(x * 100.0) / 100.0;
}

TaxQuote ComputeTaxQuote(CalendarDate arrival, CalendarDate departure, float rate,
                         std::int32_t persons) {
    const NightCharge P(rate, persons);
    TaxQuote quote;
    quote.nights = CountNights(arrival, departure);
    quote.rate = rate;
    const double bruto = IsHighSeasonMonth(arrival.month())
                             ? HighSeasonArrivalBruto(arrival, departure, quote.nights, P)
                             : LowSeasonArrivalBruto(departure, quote.nights, P);
    quote.bruto = RoundToCents(bruto);
    quote.iva = RoundToCents(quote.bruto * 0.1);
    quote.total = quote.bruto + quote.iva;
    return quote;
}
