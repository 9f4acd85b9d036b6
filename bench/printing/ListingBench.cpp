// The register listing of long summaries printed into a PDF file: pages and rows per second.
// Run: build/dev/bench/printing/listing_bench
// LISTING_BENCH_PDF=file.pdf keeps the last listing printed.
#include "printing/PrintJob.h"
#include "printing/RegisterListing.h"
#include "printing/RegisterListingSource.h"

#include "register/DisplayConversions.h"
#include "settings/SettingsReaders.h"
#include "settings/SettingsStore.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>

namespace {

// A fixed first day, so every run lays out the same dates.
const CalendarDate kFirstDay = MakeDate(2016, 7, 1);

// A summary list of `rows` stays whose cells are formatted when asked for, as the dialog's
// model does.
class GeneratedSummary : public RegisterListingSource {
  public:
    explicit GeneratedSummary(int rows) : rows_(rows) {}

    CalendarDate FromDate() const override { return kFirstDay; }
    // The listing covers the 365 days from kFirstDay.
    CalendarDate ToDate() const override { return AddDays(kFirstDay, 365); }
    RegisterListingSummary Summary() const override {
        // The first two fields follow the row count, so 1000 rows give "1000" and "2000". The
        // three amounts are fixed texts, not sums of the cells.
        return {QString::number(rows_), QString::number(2 * rows_), "1.234.567,00 €",
                "123.456,70 €", "1.358.023,70 €"};
    }
    QString ColumnHeading(int column) const override {
        // One heading per column, in the order CellText uses; at() throws std::out_of_range for a
        // column past the array.
        static const std::array<const char*, kColumns> headings{
            "id", "ref", "nombre", "llegada", "salida", "pax", "precio", "bruto", "iva", "total"};
        return QString::fromLatin1(headings.at(static_cast<size_t>(column)));
    }
    int RowCount() const override { return rows_; }
    QString CellText(int row, int column) const override {
        static const std::array<const char*, 6> names{
            "Begoña Muñoz Ibáñez", "Seán O'Brien",     "Zid Vedo",
            "María José Sánchez",  "D'Alessandro Pía", "Jürgen Müller-Lüdenscheidt"};
        // For row 20: nights = 1 + 20 % 14 = 7, persons = 1 + 20 % 4 = 1, bruto = 2.0 × 7 × 1 =
        // 14, and arrival is day 20 × 7919 % 365 = 335. row × 7919 stays within int for the 100000
        // rows registered below.
        const int nights = 1 + row % 14;
        const int persons = 1 + row % 4;
        const double bruto = 2.0 * nights * persons;
        const CalendarDate arrival = AddDays(kFirstDay, (row * 7919) % 365);
        switch (column) {
        case 0:
            return QString::number(row + 1);
        case 1:
            return QStringLiteral("R-%1").arg(row + 1);
        case 2:
            // Six names cycle through accents, apostrophes and a hyphen, so text measuring handles
            // letters beyond ASCII.
            return QString::fromUtf8(names.at(static_cast<size_t>(row) % names.size()));
        case 3:
            // The date is turned into ISO text and then into display form, so every date cell pays
            // for both conversions.
            return DisplayDate(QString::fromStdString(FormatIsoDate(arrival)));
        case 4:
            return DisplayDate(QString::fromStdString(FormatIsoDate(AddDays(arrival, nights))));
        case 5:
            return QString::number(persons);
        case 6:
            return DisplayAmount(RealText(2.0));
        case 7:
            return DisplayAmount(RealText(bruto));
        case 8:
            return DisplayAmount(RealText(bruto / 10));
        default:
            // Column 9, and any higher index, gives bruto plus ten percent, so row 20 shows 15.4.
            return DisplayAmount(RealText(bruto * 1.1));
        }
    }

  private:
    int rows_;
};

// Passes everything on to the job and counts the pages.
class PageCounter : public PrintPage {
  public:
    // Holds a reference, so the wrapped page must outlive the counter.
    explicit PageCounter(PrintPage& page) : page_(page) {}
    int Pages() const { return pages_; }

    PageRectangle PageRect() const override { return page_.PageRect(); }
    PrintFont MakeFont(int height, int weight, int pitchAndFamily,
                       const QString& faceName) override {
        return page_.MakeFont(height, weight, pitchAndFamily, faceName);
    }
    PrintFont SelectFont(PrintFont font) override { return page_.SelectFont(font); }
    void DeleteFont(PrintFont font) override { page_.DeleteFont(font); }
    int DrawText(const QString& text, const PageRectangle& rectangle,
                 PrintTextFlags flags) override {
        return page_.DrawText(text, rectangle, flags);
    }
    int LineHeight() const override { return page_.LineHeight(); }
    int TextWidth(const QString& text) override { return page_.TextWidth(text); }
    void StartPage() override {
        // Counted before passing on. With pages_ starting at 1, the count is one more than the
        // StartPage calls seen.
        ++pages_;
        page_.StartPage();
    }
    void EndPage() override { page_.EndPage(); }
    void Close() override { page_.Close(); }

  private:
    PrintPage& page_;
    int pages_ = 1;
};

void BM_ListingToPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const QString keep = qEnvironmentVariable("LISTING_BENCH_PDF");
    // Without LISTING_BENCH_PDF the file goes into a temporary folder that is removed when dir
    // goes out of scope. With it, every iteration prints to the same kept path.
    const QString path = keep.isEmpty() ? dir.filePath("listado.pdf") : keep;
    // range(0) is the row count, 1000 or 100000 from the registration below.
    const GeneratedSummary summary(static_cast<int>(state.range(0)));
    // Built from a new SettingsStore, after main has set the organization and application names.
    const Establishment establishment = EstablishmentForPrinting(SettingsStore());
    int pages = 0;
    for (auto _ : state) {
        // A new job on every iteration, so each timed pass includes opening the PDF.
        PrintJob job;
        job.OpenPdf(QStringLiteral("Listado"), path);
        PageCounter counter(job);
        PrintRegisterListingOn(counter, summary, establishment);
        // Kept from the last iteration; every iteration prints the same summary, so the count is
        // the same each time.
        pages = counter.Pages();
    }
    // kIsRate divides by elapsed time: 3 listings of 10 pages give 30 pages over the time the loop
    // took.
    const auto listings = static_cast<double>(state.iterations());
    state.counters["pages"] = pages;
    state.counters["pages/s"] = benchmark::Counter(pages * listings, benchmark::Counter::kIsRate);
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.range(0)) * listings,
                                                  benchmark::Counter::kIsRate);
}
// UseRealTime measures wall-clock time, which also covers the time spent writing the file.
BENCHMARK(BM_ListingToPdf)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Keeps a platform the caller chose; otherwise offscreen lets the benchmark make its
    // application object without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QString::fromLatin1(ProgramIdentity::kOrganization));
    QGuiApplication::setApplicationName(QStringLiteral("tasvel-bench"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
