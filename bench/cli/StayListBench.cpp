// The summary list's store on a register of a million generated stays: filling it from
// SelectAllStays, what it holds in memory, and making every cell's text.
// Run: build/release/bench/cli/stay_list_bench (the register is generated on first use).
#include "bench/cli/RegisterGenerator.h"

#include "register/StayList.h"
#include "register/file/RegisterDatabase.h"
#include "register/file/RegisterStatements.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

constexpr std::int64_t kStays = 1000000;

const QString& RegisterPath() {
    return GeneratedBenchRegister(kStays);
}

// Resident memory of the process, from /proc (0 where there is none).
double ResidentBytes() {
    std::ifstream status("/proc/self/statm");
    long pages = 0, resident = 0;
    status >> pages >> resident;
    return static_cast<double>(resident) * 4096.0;
}

void BM_FillMillionStays(benchmark::State& state) {
    RegisterDatabase db;
    db.Open(RegisterPath());
    double held = 0, resident = 0;
    for (auto _ : state) {
        const double before = ResidentBytes();
        StayList stays;
        db.Execute(SelectAllStays(), stays.Filler());
        held = static_cast<double>(stays.MemoryBytes());
        resident = ResidentBytes() - before;
        benchmark::DoNotOptimize(stays.RowCount());
    }
    state.counters["held_MB"] = held / 1e6;
    state.counters["resident_growth_MB"] = resident / 1e6;
}
BENCHMARK(BM_FillMillionStays)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EveryCellOfMillionStays(benchmark::State& state) {
    RegisterDatabase db;
    db.Open(RegisterPath());
    StayList stays;
    db.Execute(SelectAllStays(), stays.Filler());
    for (auto _ : state) {
        for (std::size_t row = 0; row < stays.RowCount(); ++row) {
            for (int column = 0; column < StayList::kColumnCount; ++column) {
                benchmark::DoNotOptimize(stays.CellText(row, column));
            }
        }
    }
}
BENCHMARK(BM_EveryCellOfMillionStays)->Unit(benchmark::kMillisecond)->Iterations(2);

// One screenful, as a list view asks for it while scrolling.
void BM_ScreenOfCells(benchmark::State& state) {
    RegisterDatabase db;
    db.Open(RegisterPath());
    StayList stays;
    db.Execute(SelectAllStays(), stays.Filler());
    std::size_t first = 0;
    for (auto _ : state) {
        for (std::size_t row = first; row < first + 40; ++row) {
            for (int column = 0; column < StayList::kColumnCount; ++column) {
                benchmark::DoNotOptimize(stays.CellText(row, column));
            }
        }
        first = (first + 7919) % (stays.RowCount() - 40);
    }
}
BENCHMARK(BM_ScreenOfCells)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
