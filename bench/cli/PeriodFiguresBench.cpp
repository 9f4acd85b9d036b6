// The figures by quarter over a million generated stays: counted from the summary's list in
// memory (what "Por periodos…" does), and read from the register and counted (what
// `tasvel-cli totals --by quarter` does). Goal: under 1 second each.
// Run: build/release/bench/cli/period_figures_bench (the register is generated on first use).
// The whole command: bench/cli/totals_by_quarter.sh [N] [RUNS].
#include "bench/cli/RegisterGenerator.h"

#include "register/StayList.h"
#include "register/file/RegisterDatabase.h"
#include "register/file/RegisterStatements.h"
#include "reports/PeriodFigures.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::int64_t kStays = 1000000;

const QString& RegisterPath() {
    return GeneratedBenchRegister(kStays);
}

void BM_QuartersOfListedMillion(benchmark::State& state) {
    RegisterDatabase db;
    db.Open(RegisterPath());
    StayList stays;
    db.Execute(SelectAllStays(), stays.Filler());
    for (auto _ : state) {
        PeriodFiguresTally tally(PeriodKind::Quarter);
        tally.Add(stays);
        benchmark::DoNotOptimize(tally.Table({}, {}));
    }
    state.counters["stays"] = static_cast<double>(stays.RowCount());
}
BENCHMARK(BM_QuartersOfListedMillion)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_QuartersReadFromTheRegister(benchmark::State& state) {
    RegisterDatabase db;
    db.Open(RegisterPath());
    for (auto _ : state) {
        PeriodFiguresTally tally(PeriodKind::Quarter);
        StayList batch;
        db.Execute(SelectAllStays(), [&](const RegisterRow& row) {
            batch.Append(row);
            if (batch.RowCount() == 4096) {
                tally.Add(batch);
                batch.Clear();
            }
        });
        tally.Add(batch);
        benchmark::DoNotOptimize(tally.Table({}, {}));
    }
}
BENCHMARK(BM_QuartersReadFromTheRegister)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
