// Register speed: saving a stay, reading long lists, filtering, and the text conversions a list
// does for every shown cell. Run: build/dev/bench/register/register_bench
#include "register/DisplayConversions.h"
#include "register/RegisterText.h"
#include "register/file/RegisterDatabase.h"
#include "register/file/RegisterStatements.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

namespace {

const CalendarDate kFirstDay = MakeDate(2016, 7, 1);
constexpr int kDays = 3000;

StayRecord Stay(int i) {
    StayRecord stay;
    stay.ref = QStringLiteral("R-%1").arg(i);
    stay.nombre =
        i % 10 == 0 ? QStringLiteral("Peña %1").arg(i) : QStringLiteral("Guest %1").arg(i);
    stay.llegada = AddDays(kFirstDay, (i * 7919) % kDays);
    stay.salida = AddDays(stay.llegada, 1 + i % 14);
    stay.pax = 1 + i % 4;
    stay.precio = 2.0f;
    stay.bruto = Money::FromCents(200 * stay.pax * (1 + i % 14));
    stay.iva = Money::FromCents(stay.bruto.Cents() / 10);
    stay.total = stay.bruto + stay.iva;
    return stay;
}

QTemporaryDir& Directory() {
    static QTemporaryDir directory;
    return directory;
}

// A register of `rows` stays, written once per size and kind, with or without an index on
// llegada.
QString RegisterFile(int rows, bool indexed) {
    static std::map<std::pair<int, bool>, QString> files;
    const auto key = std::make_pair(rows, indexed);
    if (const auto found = files.find(key); found != files.end()) {
        return found->second;
    }
    const QString path = Directory().filePath(QStringLiteral("r%1-%2.nxd").arg(rows).arg(indexed));
    RegisterDatabase db;
    db.Open(path);
    db.Execute(CreateBaseTable());
    db.Execute({"BEGIN", {}});
    for (int i = 0; i < rows; ++i) {
        db.Execute(InsertStay(Stay(i)));
    }
    db.Execute({"COMMIT", {}});
    if (indexed) {
        db.Execute({"CREATE INDEX base_llegada ON base (llegada)", {}});
    }
    files[key] = path;
    return path;
}

void RunOn(benchmark::State& state, const Statement& statement, const RowHandler& handler) {
    RegisterDatabase db;
    db.Open(RegisterFile(static_cast<int>(state.range(0)), state.range(1) != 0));
    for (auto _ : state) {
        db.Execute(statement, handler);
    }
}

// One saved stay, committed on its own as the program does it.
void BM_InsertStayCommitted(benchmark::State& state) {
    const QString path = Directory().filePath(QStringLiteral("inserts.nxd"));
    QFile::remove(path);
    RegisterDatabase db;
    db.Open(path);
    db.Execute(CreateBaseTable());
    int i = 0;
    for (auto _ : state) {
        db.Execute(InsertStay(Stay(i++)));
    }
}
BENCHMARK(BM_InsertStayCommitted)->Unit(benchmark::kMicrosecond);

// Building and running the insert statement without the disk sync: 100k stays, one commit.
void BM_Insert100kInOneTransaction(benchmark::State& state) {
    const QString path = Directory().filePath(QStringLiteral("bulk.nxd"));
    for (auto _ : state) {
        QFile::remove(path);
        RegisterDatabase db;
        db.Open(path);
        db.Execute(CreateBaseTable());
        db.Execute({"BEGIN", {}});
        for (int i = 0; i < 100000; ++i) {
            db.Execute(InsertStay(Stay(i)));
        }
        db.Execute({"COMMIT", {}});
    }
}
BENCHMARK(BM_Insert100kInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(2);

// Every row's ten values as texts, as a per-cell list would take them.
void BM_SelectAllStaysAsText(benchmark::State& state) {
    RunOn(state, SelectAllStays(), [](const RegisterRow& row) {
        for (int i = 0; i < 10; ++i) {
            benchmark::DoNotOptimize(row.text(i));
        }
    });
}
BENCHMARK(BM_SelectAllStaysAsText)->Args({100000, 0})->Unit(benchmark::kMillisecond);

// Numbers kept as numbers, texts decoded: what a compact list model keeps.
void BM_SelectAllStaysTyped(benchmark::State& state) {
    RunOn(state, SelectAllStays(), [](const RegisterRow& row) {
        benchmark::DoNotOptimize(row.integer(0));
        benchmark::DoNotOptimize(row.text(1));
        benchmark::DoNotOptimize(row.text(2));
        benchmark::DoNotOptimize(row.bytes(3));
        benchmark::DoNotOptimize(row.bytes(4));
        benchmark::DoNotOptimize(row.integer(5));
        for (int i = 6; i < 10; ++i) {
            benchmark::DoNotOptimize(row.real(i));
        }
    });
}
BENCHMARK(BM_SelectAllStaysTyped)->Args({100000, 0})->Unit(benchmark::kMillisecond);

void BM_SelectStaysBetweenByName(benchmark::State& state) {
    RunOn(state, SelectStaysBetween(kFirstDay, AddDays(kFirstDay, kDays), u"ña 1"),
          [](const RegisterRow& row) { benchmark::DoNotOptimize(row.integer(0)); });
}
BENCHMARK(BM_SelectStaysBetweenByName)->Args({100000, 0})->Unit(benchmark::kMillisecond);

// The arrivals of one day, and the totals of the whole register (the summary's first view),
// with and without an index on llegada.
void BM_SelectArrivalsOn(benchmark::State& state) {
    RunOn(state, SelectArrivalsOn(AddDays(kFirstDay, 1234)),
          [](const RegisterRow& row) { benchmark::DoNotOptimize(row.text(2)); });
}
BENCHMARK(BM_SelectArrivalsOn)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_SelectTotalsBetweenAll(benchmark::State& state) {
    RunOn(state, SelectTotalsBetween(kFirstDay, AddDays(kFirstDay, kDays), u""),
          [](const RegisterRow& row) { benchmark::DoNotOptimize(row.text(0)); });
}
BENCHMARK(BM_SelectTotalsBetweenAll)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A name as plain ASCII, with Windows-1252 letters, and with a letter outside Windows-1252.
QString SampleName(std::int64_t kind) {
    static const QString names[] = {QStringLiteral("Guest 12345"), QStringLiteral("Peña Núñez"),
                                    QStringLiteral("Łukasz Peña")};
    return names[kind];
}

void BM_DecodeRegisterText(benchmark::State& state) {
    const QByteArray stored = EncodeRegisterText(SampleName(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeRegisterText(stored.constData(), stored.size()));
    }
}
BENCHMARK(BM_DecodeRegisterText)->DenseRange(0, 2);

void BM_EncodeRegisterText(benchmark::State& state) {
    const QString text = SampleName(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(EncodeRegisterText(text));
    }
}
BENCHMARK(BM_EncodeRegisterText)->DenseRange(0, 2);

// One amount cell of the summary list formatted from a kept double.
void BM_GroupedAmountCell(benchmark::State& state) {
    double value = 1234.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DisplayGroupedAmount(RealText(value)));
        value += 0.25;
    }
}
BENCHMARK(BM_GroupedAmountCell);

} // namespace

BENCHMARK_MAIN();
