// Opens the summary "Resumen" on a register as the main window would, under the offscreen
// platform, and reports in milliseconds:
//   open      from creating the dialog to a list ready to show: every row read, the first
//             screen of cells drawn, the pickers and the totals filled;
//   peak_rss  the process's peak resident memory after opening, in MB;
//   filter    "Filtrar" on one month of arrivals, without and with a name, each to the first
//             screen of the new list drawn (median of the runs; every run filters months of
//             its own, from --month on), and the same statements run alone;
//   filter_all "Filtrar" on the name over the pickers' whole range as the summary opened on
//             them (every stay), to the first screen drawn (median of the runs).
// Usage: summary_open REGISTER [--runs N] [--month YYYY-MM] [--name TEXT] [--png FILE]
// REGISTER is a file's path or a database server's connection string ("host=... dbname=...").
// The register gets table base and the arrival index first, as the main window's start does
// (on a file without the index that takes once about half a second per million stays).
#include "register/StayList.h"
#include "register/StayRegister.h"
#include "register/SummaryTotals.h"
#include "register/factory/RegisterFactory.h"
#include "register/file/ArrivalIndex.h"
#include "ui/platform/DatePicker.h"
#include "ui/summary/CReportDlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

struct Options {
    QString path;
    int runs = 5;
    int year = 2018;
    int month = 1;
    QString name = QStringLiteral("ar");
    QString png;
};

bool ReadOptions(int argc, char** argv, Options& options) {
    if (argc < 2) {
        return false;
    }
    options.path = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        if (option == "--runs") {
            options.runs = std::max(1, value.toInt());
        } else if (option == "--month" && value.size() == 7) {
            options.year = value.left(4).toInt();
            options.month = value.mid(5, 2).toInt();
        } else if (option == "--name") {
            options.name = value;
        } else if (option == "--png") {
            options.png = value;
        } else {
            return false;
        }
    }
    return (argc % 2) == 0 && options.month >= 1 && options.month <= 12;
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

double ProcessCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Wall time, and the processor time the process got meanwhile: on a machine shared with other
// work the second shows what the first would be with the processor to itself.
struct Elapsed {
    double wall = 0;
    double cpu = 0;
};

class Stopwatch {
  public:
    Stopwatch() : cpuStart_(ProcessCpuMilliseconds()) { timer_.start(); }
    Elapsed Read() const {
        return {static_cast<double>(timer_.nsecsElapsed()) / 1e6,
                ProcessCpuMilliseconds() - cpuStart_};
    }

  private:
    QElapsedTimer timer_;
    double cpuStart_;
};

// Medians of the wall and processor times.
Elapsed Median(std::vector<Elapsed> values) {
    const auto middle = [&values](auto member) {
        std::vector<double> times;
        for (const Elapsed& value : values) {
            times.push_back(value.*member);
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    return {middle(&Elapsed::wall), middle(&Elapsed::cpu)};
}

// Draws what the list shows now, as the first paint after a change would.
void DrawList(QWidget& dialog) {
    dialog.findChild<QAbstractItemView*>(QStringLiteral("stayList"))->viewport()->grab();
}

// "Filtrar" as the clerk gives it: the dates picked, the name typed, the button pressed; timed
// from the press to the new list drawn.
Elapsed TimedFilter(QWidget& dialog, QDate from, QDate to, const QString& name) {
    dialog.findChild<DatePicker*>(QStringLiteral("fromPicker"))->SetDate(from);
    dialog.findChild<DatePicker*>(QStringLiteral("toPicker"))->SetDate(to);
    auto* nameEdit = dialog.findChild<QLineEdit*>(QStringLiteral("nameEdit"));
    nameEdit->setText(name + QStringLiteral("?"));
    nameEdit->setText(name); // a change, so "Filtrar" is enabled
    const Stopwatch stopwatch;
    dialog.findChild<QPushButton*>(QStringLiteral("filtrarButton"))->click();
    DrawList(dialog);
    return stopwatch.Read();
}

// The register's reading of that "Filtrar" alone, on the same register: what the database
// takes of it.
Elapsed TimedStatements(StayRegister& stays, QDate from, QDate to, const QString& name) {
    const Stopwatch stopwatch;
    const StaySummary summary =
        stays.Summary(StayFilter::Arrivals(FromQDate(from), FromQDate(to), name), {});
    return stopwatch.Read();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::fprintf(stderr, "Uso: summary_open REGISTRO [--runs N] [--month AAAA-MM] "
                             "[--name TEXTO] [--png FICHERO]\n");
        return 2;
    }
    const std::unique_ptr<StayRegister> stays = MakeStayRegister(options.path);
    StayRegister& db = *stays;
    if (!db.Open(options.path)) {
        std::fprintf(stderr, "summary_open: %s\n", qPrintable(db.LastOpenError()));
        return 1;
    }
    const Stopwatch indexing;
    db.PrepareStays(true, {});
    const Elapsed index = indexing.Read();

    const Stopwatch opening;
    CReportDlg dialog([&db]() -> StayRegister& { return db; });
    dialog.show();
    dialog.grab(); // the first screen of cells formatted and drawn
    const Elapsed open = opening.Read();
    const double peak = PeakResidentMegabytes();
    const int rows =
        dialog.findChild<QAbstractItemView*>(QStringLiteral("stayList"))->model()->rowCount();
    const QDate firstDay = dialog.findChild<DatePicker*>(QStringLiteral("fromPicker"))->date();
    const QDate lastDay = dialog.findChild<DatePicker*>(QStringLiteral("toPicker"))->date();

    if (!options.png.isEmpty()) {
        dialog.grab().save(options.png);
    }

    // Each "Filtrar" on a month of its own, so none finds the rows of the one before in a cache.
    QDate month(options.year, options.month, 1);
    const auto nextMonth = [&month] {
        const QDate first = month;
        month = month.addMonths(1);
        return std::pair(first, first.addMonths(1).addDays(-1));
    };
    std::vector<Elapsed> plain;
    std::vector<Elapsed> named;
    std::vector<Elapsed> plainStatements;
    std::vector<Elapsed> namedStatements;
    std::vector<Elapsed> namedEverywhere;
    long namedEverywhereRows = 0;
    long plainRows = 0;
    long namedRows = 0;
    const QAbstractItemModel* model =
        dialog.findChild<QAbstractItemView*>(QStringLiteral("stayList"))->model();
    for (int run = 0; run < options.runs; ++run) {
        auto [first, last] = nextMonth();
        plain.push_back(TimedFilter(dialog, first, last, QString()));
        plainRows += model->rowCount();
        std::tie(first, last) = nextMonth();
        named.push_back(TimedFilter(dialog, first, last, options.name));
        namedRows += model->rowCount();
        std::tie(first, last) = nextMonth();
        plainStatements.push_back(TimedStatements(db, first, last, QString()));
        std::tie(first, last) = nextMonth();
        namedStatements.push_back(TimedStatements(db, first, last, options.name));
        namedEverywhere.push_back(TimedFilter(dialog, firstDay, lastDay, options.name));
        namedEverywhereRows += model->rowCount();
    }

    const auto times = [](Elapsed time) {
        return QString::asprintf("%.2f ms (cpu %.2f ms)", time.wall, time.cpu);
    };
    std::printf("index %s, making the index where missing\n", qPrintable(times(index)));
    std::printf("open %s, %d rows\n", qPrintable(times(open)), rows);
    std::printf("peak_rss %.1f MB\n", peak);
    std::printf("filter month: %s, %ld rows a month; its statements alone %s\n",
                qPrintable(times(Median(plain))), plainRows / options.runs,
                qPrintable(times(Median(plainStatements))));
    std::printf("filter month name \"%s\": %s, %ld rows a month; its statements alone %s\n",
                qPrintable(options.name), qPrintable(times(Median(named))),
                namedRows / options.runs, qPrintable(times(Median(namedStatements))));
    std::printf("filter_all name \"%s\": %s, %ld rows from %s to %s\n", qPrintable(options.name),
                qPrintable(times(Median(namedEverywhere))), namedEverywhereRows / options.runs,
                qPrintable(firstDay.toString(Qt::ISODate)),
                qPrintable(lastDay.toString(Qt::ISODate)));
    return 0;
}
