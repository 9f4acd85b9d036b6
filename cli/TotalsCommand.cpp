/*
 * Prints totals of the selected stays, either as one summary or, with --by, as a table per period.
 * The register is opened without being created. --format is accepted only together with --by, and
 * picks CSV or a table. In the period path the figures are counted first and the table is written
 * in one piece. Stays that could not be read are then reported through input.Failure, whose status
 * is ignored, so the command still exits with success.
 */
#include "cli/CommandInput.h"
#include "cli/Commands.h"
#include "cli/RegisterOpening.h"
#include "cli/StaySelection.h"
#include "desk/PeriodFiguresCount.h"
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

int PrintByPeriod(const CommandInput& input, StayRegister& stays, const StaySelection& selection,
                  PeriodKind kind, TableTextWriter::Format format) {
    QString failure;
    const PeriodFiguresCount count = CountPeriodFigures(
        stays, selection.Filter(), kind, selection.from, selection.to, KeepFailure(failure));
    if (!count.read) {
        return input.Failure(failure);
    }
    // Periods run over the whole range asked for, empty ones included, or else from the first
    // to the last arrival.
    if (!count.table) {
        // count.table is empty when the periods would be too many. The count is shown so the user
        // can narrow the range with --from and --to.
        return input.UsageError("demasiados periodos (" + std::to_string(count.periodCount) +
                                "): acote las llegadas con --from y --to");
    }
    const PeriodFiguresTable& table = *count.table;
    TableTextWriter writer(format);
    AppendPeriodFigures(writer, format, table);
    if (!WriteOut(writer.Text()) || !FinishOut()) {
        return input.Failure(QStringLiteral("no se pudo escribir la salida"));
    }
    const QStringList& unreadable = table.unreadableIds;
    if (!unreadable.isEmpty()) {
        // At most the first 20 ids are listed. With 25 unreadable stays, the message shows 20 ids
        // followed by ", ..." and gives the count as 25.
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
    // An unreadable --by value leaves kind empty. The plain summary is then printed, unless
    // --format was also given, which makes it a usage error.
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
    if (kind) {
        return PrintByPeriod(input, *stays, selection, *kind, format);
    }
    const std::optional<SummaryTotals> totals =
        stays->Totals(selection.Filter(), KeepFailure(failure));
    if (!totals) {
        return input.Failure(failure);
    }
    PrintText(stdout, SummaryLines(*totals));
    return kExitOk;
}
