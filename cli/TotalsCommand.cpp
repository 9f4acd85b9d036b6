#include "cli/CommandInput.h"
#include "cli/Commands.h"
#include "cli/RegisterOpening.h"
#include "cli/StaySelection.h"
#include "register/StayList.h"
#include "register/StayRegister.h"
#include "register/SummaryTotals.h"
#include "reports/PeriodFiguresText.h"

#include <QStringList>

#include <string>

namespace {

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

int PrintByPeriod(const CommandInput& input, TotalsRun& run, const StaySelection& selection,
                  PeriodKind kind, TableTextWriter::Format format) {
    PeriodFiguresTally tally(kind);
    if (!run.Count(tally)) {
        return input.Failure(run.Failure());
    }
    // Periods run over the whole range asked for, empty ones included, or else from the first
    // to the last arrival.
    const std::int64_t count = tally.PeriodCount(selection.from, selection.to);
    if (count > kMostPeriods) {
        return input.UsageError("demasiados periodos (" + std::to_string(count) +
                                "): acote las llegadas con --from y --to");
    }
    const PeriodFiguresTable table = tally.Table(selection.from, selection.to);
    TableTextWriter writer(format);
    AppendPeriodFigures(writer, format, table);
    if (!WriteOut(writer.Text()) || !FinishOut()) {
        return input.Failure(QStringLiteral("no se pudo escribir la salida"));
    }
    const QStringList& unreadable = table.unreadableIds;
    if (!unreadable.isEmpty()) {
        const QString ids = unreadable.mid(0, 20).join(QStringLiteral(", ")) +
                            (unreadable.size() > 20 ? QStringLiteral(", ...") : QString());
        input.Failure(QStringLiteral("%1 estancias sin fechas o personas legibles no cuentan en "
                                     "personas-noche ni, si su llegada no es una fecha, en los "
                                     "periodos (id %2)")
                          .arg(unreadable.size())
                          .arg(ids));
    }
    return kExitOk;
}

} // namespace

int RunTotalsCommand(const CommandInput& input) {
    const StaySelection selection = StaySelection::Of(input);
    const std::optional<std::string> byOption = input.Value("by");
    const std::optional<PeriodKind> kind = byOption ? ReadPeriodKind(*byOption) : std::nullopt;
    const std::optional<std::string> formatOption = input.Value("format");
    if (formatOption && !kind) {
        return input.UsageError("--format va con --by");
    }
    const TableTextWriter::Format format =
        formatOption == "csv" ? TableTextWriter::Format::Csv : TableTextWriter::Format::Table;
    QString failure;
    const std::unique_ptr<StayRegister> stays = OpenRegister(RegisterPath(input), false, failure);
    if (!stays) {
        return input.Failure(failure);
    }
    TotalsRun run(*stays, selection);
    if (kind) {
        return PrintByPeriod(input, run, selection, *kind, format);
    }
    const auto totals = run.SelectionTotals();
    if (!totals) {
        return input.Failure(run.Failure());
    }
    PrintText(stdout, SummaryLines(*totals));
    return kExitOk;
}
