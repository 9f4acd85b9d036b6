#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/StaySelection.h"
#include "register/StayList.h"
#include "register/StayRegister.h"
#include "register/SummaryTotals.h"
#include "reports/PeriodFiguresText.h"

#include <QStringList>

#include <string>

namespace {

constexpr std::string_view kTotalsUsage =
    "Uso: tasvel-cli totals [--db RUTA] [--from FECHA] [--to FECHA] [--name TEXTO]\n"
    "                       [--by month|quarter|year [--format table|csv]]\n"
    "\n"
    "Suma las estancias como los totales de Resumen: registros, personas, bruto, IVA y\n"
    "total.\n"
    "\n"
    "  --db RUTA      el registro (por omisión datos.nxd en el directorio actual); tiene\n"
    "                 que existir\n"
    "  --by PERIODO   una línea por mes, trimestre o año de llegada, con las personas-noche\n"
    "                 (personas × noches), y una última línea con el total; los periodos van\n"
    "                 de --from (o la primera llegada) a --to (o la última llegada). Tras la\n"
    "                 columna total, las personas-noche en temporada alta (mayo a octubre) y\n"
    "                 baja, y las de las noches 1 a 8 y de la novena en adelante\n"
    "  --format table una línea por periodo, celdas separadas por \" | \" (por omisión)\n"
    "  --format csv   para una hoja de cálculo en español, como list --format csv; importes\n"
    "                 con coma decimal, sin separador de miles ni €\n";

std::string TotalsUsage() {
    return std::string(kTotalsUsage) + kSelectionHelp;
}

int TotalsUsageError(const std::string& message) {
    return UsageError("totals", message, TotalsUsage());
}

std::string SummaryLines(const SummaryTotals& totals) {
    return "Registros: " + totals.registros.toStdString() +
           "\nPersonas: " + totals.personas.toStdString() +
           "\nBruto: " + totals.bruto.toStdString() + "\nIVA: " + totals.iva.toStdString() +
           "\nTotal: " + totals.total.toStdString() + "\n";
}

class TotalsRun {
  public:
    TotalsRun(StayRegister& stays, const StaySelection& selection)
        : stays_(stays), selection_(selection) {}

    // The totals of the selection.
    std::optional<SummaryTotals> SelectionTotals() {
        return stays_.Totals(selection_.Filter(), KeepFailure(failure_));
    }
    // Counts the selected stays into the tally, a part at a time: sums do not depend on the
    // order the rows come in.
    bool Count(PeriodFiguresTally& tally) {
        return stays_.StreamStays(
            selection_.Filter(), [&](const StayList& part) { tally.Add(part); },
            KeepFailure(failure_));
    }

    const QString& Failure() const { return failure_; }

  private:
    StayRegister& stays_;
    const StaySelection& selection_;
    QString failure_;
};

int PrintByPeriod(TotalsRun& run, const StaySelection& selection, PeriodKind kind,
                  TableTextWriter::Format format) {
    PeriodFiguresTally tally(kind);
    if (!run.Count(tally)) {
        return CommandFailure("totals", run.Failure());
    }
    // Periods run over the whole range asked for, empty ones included, or else from the first
    // to the last arrival.
    const std::int64_t count = tally.PeriodCount(selection.from, selection.to);
    if (count > kMostPeriods) {
        return TotalsUsageError("demasiados periodos (" + std::to_string(count) +
                                "): acote las llegadas con --from y --to");
    }
    const PeriodFiguresTable table = tally.Table(selection.from, selection.to);
    TableTextWriter writer(format);
    AppendPeriodFigures(writer, format, table);
    if (!WriteOut(writer.Text()) || !FinishOut()) {
        return CommandFailure("totals", QStringLiteral("no se pudo escribir la salida"));
    }
    const QStringList& unreadable = table.unreadableIds;
    if (!unreadable.isEmpty()) {
        const QString ids = unreadable.mid(0, 20).join(QStringLiteral(", ")) +
                            (unreadable.size() > 20 ? QStringLiteral(", ...") : QString());
        CommandFailure("totals",
                       QStringLiteral("%1 estancias sin fechas o personas legibles no cuentan en "
                                      "personas-noche ni, si su llegada no es una fecha, en los "
                                      "periodos (id %2)")
                           .arg(unreadable.size())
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
    const std::optional<std::string> formatOption = arguments.TakeOption("--format");
    RefuseExtraArguments(arguments);
    if (arguments.HasError()) {
        return TotalsUsageError(arguments.Error());
    }
    const std::optional<PeriodKind> kind = byOption ? ReadPeriodKind(*byOption) : std::nullopt;
    if (byOption && !kind) {
        return TotalsUsageError("periodo desconocido: " + *byOption + " (month, quarter o year)");
    }
    TableTextWriter::Format format = TableTextWriter::Format::Table;
    if (formatOption == "csv") {
        format = TableTextWriter::Format::Csv;
    } else if (formatOption && formatOption != "table") {
        return TotalsUsageError("formato desconocido: " + *formatOption + " (table o csv)");
    }
    if (formatOption && !kind) {
        return TotalsUsageError("--format va con --by");
    }
    QString failure;
    const std::unique_ptr<StayRegister> stays = OpenRegister(*path, false, failure);
    if (!stays) {
        return CommandFailure("totals", failure);
    }
    TotalsRun run(*stays, selection);
    if (kind) {
        return PrintByPeriod(run, selection, *kind, format);
    }
    const auto totals = run.SelectionTotals();
    if (!totals) {
        return CommandFailure("totals", run.Failure());
    }
    PrintText(stdout, SummaryLines(*totals));
    return kExitOk;
}
