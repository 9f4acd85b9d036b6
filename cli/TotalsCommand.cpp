#include "cli/ArrivalPeriods.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/StaySelection.h"
#include "register/FileStayRegister.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <string>

namespace {

constexpr std::string_view kTotalsUsage =
    "Uso: tasvel-cli totals [--db RUTA] [--from FECHA] [--to FECHA] [--name TEXTO]\n"
    "                       [--by month|quarter|year]\n"
    "\n"
    "Suma las estancias como los totales de Resumen: registros, personas, bruto, IVA y\n"
    "total.\n"
    "\n"
    "  --db RUTA      el registro (por omisión datos.nxd en el directorio actual); tiene\n"
    "                 que existir\n"
    "  --by PERIODO   una línea por mes, trimestre o año de llegada, con las personas-noche\n"
    "                 (personas × noches), y una última línea con el total; los periodos van\n"
    "                 de --from (o la primera llegada) a --to (o la última llegada)\n";

// More lines than anyone reads; the bound keeps a mistyped year from running for hours.
constexpr std::size_t kMostPeriods = 1200;

std::string TotalsUsage() {
    return std::string(kTotalsUsage) + kSelectionHelp;
}

int TotalsUsageError(const std::string& message) {
    return UsageError("totals", message, TotalsUsage());
}

// Person-nights of the selected stays per period, from one pass over them.
struct PersonNights {
    std::map<int, std::int64_t> byPeriod;
    std::int64_t total = 0;
    std::optional<CalendarDate> firstArrival;
    std::optional<CalendarDate> lastArrival;
    QStringList unreadableIds; // stays without two dates or a number of persons

    void Add(const StayOccupancy& stay, PeriodKind kind) {
        if (!stay.arrival || !stay.departure || !stay.persons) {
            unreadableIds.append(stay.id);
            return;
        }
        const CalendarDate arrival = *stay.arrival;
        const std::int64_t count = *stay.persons * CountNights(arrival, *stay.departure);
        byPeriod[PeriodKey(arrival, kind)] += count;
        total += count;
        firstArrival = std::min(firstArrival.value_or(arrival), arrival);
        lastArrival = std::max(lastArrival.value_or(arrival), arrival);
    }
};

std::string SummaryLines(const SummaryTotals& totals) {
    return "Registros: " + totals.registros.toStdString() +
           "\nPersonas: " + totals.personas.toStdString() +
           "\nBruto: " + totals.bruto.toStdString() + "\nIVA: " + totals.iva.toStdString() +
           "\nTotal: " + totals.total.toStdString() + "\n";
}

std::string PeriodLine(const std::string& label, const SummaryTotals& totals,
                       std::int64_t personNights) {
    const QStringList cells{QString::fromStdString(label),
                            totals.registros,
                            totals.personas,
                            QString::number(personNights),
                            totals.bruto,
                            totals.iva,
                            totals.total};
    return cells.join(QStringLiteral(" | ")).toStdString() + "\n";
}

class TotalsRun {
  public:
    TotalsRun(StayRegister& stays, const StaySelection& selection)
        : stays_(stays), selection_(selection) {}

    // The totals of the selection, or of the stays arriving from `first` to `last` with the
    // selection's name.
    std::optional<SummaryTotals> SelectionTotals() {
        return stays_.Totals(selection_.Filter(), KeepFailure(failure_));
    }
    std::optional<SummaryTotals> PeriodTotals(CalendarDate first, CalendarDate last) {
        return stays_.Totals(StayFilter::Arrivals(first, last, selection_.name),
                             KeepFailure(failure_));
    }

    bool Count(PeriodKind kind, PersonNights& nights) {
        return stays_.ReadOccupancy(
            selection_.Filter(), [&](const StayOccupancy& stay) { nights.Add(stay, kind); },
            KeepFailure(failure_));
    }

    const QString& Failure() const { return failure_; }

  private:
    StayRegister& stays_;
    const StaySelection& selection_;
    QString failure_;
};

int PrintByPeriod(TotalsRun& run, const StaySelection& selection, PeriodKind kind) {
    PersonNights nights;
    if (!run.Count(kind, nights)) {
        return CommandFailure("totals", run.Failure());
    }
    // Periods run over the whole range asked for, empty ones included, or else from the first
    // to the last arrival.
    std::vector<ArrivalPeriod> periods;
    const std::optional<CalendarDate> first = selection.from ? selection.from : nights.firstArrival;
    const std::optional<CalendarDate> last = selection.to ? selection.to : nights.lastArrival;
    if (first && last && *first <= *last) {
        const auto count =
            static_cast<std::size_t>(PeriodKey(*last, kind) - PeriodKey(*first, kind) + 1);
        if (count > kMostPeriods) {
            return TotalsUsageError("demasiados periodos (" + std::to_string(count) +
                                    "): acote las llegadas con --from y --to");
        }
        periods = SplitIntoPeriods(*first, *last, kind);
    }

    std::string out = "periodo | registros | personas | personas-noche | bruto | iva | total\n";
    for (const ArrivalPeriod& period : periods) {
        const auto totals = run.PeriodTotals(period.first, period.last);
        if (!totals) {
            return CommandFailure("totals", run.Failure());
        }
        out += PeriodLine(period.label, *totals, nights.byPeriod[period.key]);
    }
    const auto totals = run.SelectionTotals();
    if (!totals) {
        return CommandFailure("totals", run.Failure());
    }
    out += PeriodLine("total", *totals, nights.total);
    PrintText(stdout, out);
    if (!nights.unreadableIds.isEmpty()) {
        const QString ids =
            nights.unreadableIds.mid(0, 20).join(QStringLiteral(", ")) +
            (nights.unreadableIds.size() > 20 ? QStringLiteral(", ...") : QString());
        CommandFailure("totals",
                       QStringLiteral("%1 estancias sin fechas o personas legibles no cuentan en "
                                      "personas-noche ni, si su llegada no es una fecha, en los "
                                      "periodos (id %2)")
                           .arg(nights.unreadableIds.size())
                           .arg(ids));
    }
    return kExitOk;
}

} // namespace

int RunTotalsCommand(CliArguments& arguments) {
    if (AnswerHelp(arguments, TotalsUsage())) {
        return kExitOk;
    }
    const std::optional<QString> path = TakeRegisterPath(arguments);
    const StaySelection selection = StaySelection::Take(arguments);
    const std::optional<std::string> byOption = arguments.TakeOption("--by");
    RefuseExtraArguments(arguments);
    if (arguments.HasError()) {
        return TotalsUsageError(arguments.Error());
    }
    const std::optional<PeriodKind> kind = byOption ? ReadPeriodKind(*byOption) : std::nullopt;
    if (byOption && !kind) {
        return TotalsUsageError("periodo desconocido: " + *byOption + " (month, quarter o year)");
    }

    FileStayRegister stays;
    QString failure;
    if (!OpenRegister(stays, *path, false, failure)) {
        return CommandFailure("totals", failure);
    }
    TotalsRun run(stays, selection);
    if (kind) {
        return PrintByPeriod(run, selection, *kind);
    }
    const auto totals = run.SelectionTotals();
    if (!totals) {
        return CommandFailure("totals", run.Failure());
    }
    PrintText(stdout, SummaryLines(*totals));
    return kExitOk;
}
