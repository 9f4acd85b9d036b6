// ComputeTaxQuote, which needs a handful of products whatever the length of the stay, against
// charging the stay night by night; and the tax under the law in force on each night, charged
// in runs of nights that share period, season and long-stay share.
#include "core/RateSchedule.h"
#include "core/TaxQuote.h"

#include <benchmark/benchmark.h>

namespace {

double BrutoNightByNight(CalendarDate arrival, std::int32_t nights, float rate,
                         std::int32_t persons) {
    double bruto = 0.0;
    for (std::int32_t i = 0; i < nights; ++i) {
        const unsigned month = static_cast<unsigned>(AddDays(arrival, i).month());
        double night = static_cast<double>(rate) * persons;
        if (month < 5 || month > 10) {
            night *= 0.5;
        }
        if (i >= 8) {
            night *= 0.5;
        }
        bruto += night;
    }
    return bruto;
}

// Arrivals in October, so longer stays cross into the low season.
const CalendarDate kArrival = MakeDate(2016, 10, 10);

void BM_ComputeTaxQuote(benchmark::State& state) {
    const auto nights = static_cast<std::int32_t>(state.range(0));
    const CalendarDate departure = AddDays(kArrival, nights);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputeTaxQuote(kArrival, departure, 2.0f, 4));
    }
}

void BM_NightByNight(benchmark::State& state) {
    const auto nights = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(BrutoNightByNight(kArrival, nights, 2.0f, 4));
    }
}

// Arrivals in October 2017: longer stays cross into the low season and into 2018.
const CalendarDate kArrivalBeforeTheLaw = MakeDate(2017, 10, 10);

void BM_ComputeScheduledTaxQuote(benchmark::State& state) {
    const auto nights = static_cast<std::int32_t>(state.range(0));
    const CalendarDate departure = AddDays(kArrivalBeforeTheLaw, nights);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComputeScheduledTaxQuote(kArrivalBeforeTheLaw, departure, 1, 4));
    }
}

BENCHMARK(BM_ComputeTaxQuote)->Arg(9)->Arg(60)->Arg(180);
BENCHMARK(BM_ComputeScheduledTaxQuote)->Arg(9)->Arg(60)->Arg(180);
BENCHMARK(BM_NightByNight)->Arg(9)->Arg(60)->Arg(180);

} // namespace

BENCHMARK_MAIN();
