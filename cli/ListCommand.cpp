/*
 * Prints the stays chosen with --from, --to and --name, as a table or, with --format csv, as CSV.
 * The register is opened without being created. A heading is appended, then each part that
 * StreamStays delivers is appended and written out. Failures are reported only after streaming
 * ends.
 */
#include "cli/CommandInput.h"
#include "cli/Commands.h"
#include "cli/RegisterOpening.h"
#include "cli/StaySelection.h"
#include "register/StayList.h"
#include "register/StayRegister.h"
#include "reports/StayListText.h"

#include <string>

int RunListCommand(const CommandInput& input) {
    const StaySelection selection = StaySelection::Of(input);
    const TableTextWriter::Format format = input.Value("format") == "csv"
                                               ? TableTextWriter::Format::Csv
                                               : TableTextWriter::Format::Table;
    QString failure;
    const std::unique_ptr<StayRegister> stays = OpenRegister(RegisterPath(input), false, failure);
    if (!stays) {
        return input.Failure(failure);
    }
    TableTextWriter writer(format);
    AppendStayListHeading(writer);
    // The stays go out in parts, so a register of any size needs little memory.
    bool written = true;
    const bool selected = stays->StreamStays(
        selection.Filter(),
        [&](const StayList& part) {
            AppendStayListRows(writer, part);
            // WriteOut runs before the && test, so a part that fails to write does not stop later
            // parts from being written. The failure still ends in a failure status.
            written = WriteOut(writer.Text()) && written;
        },
        KeepFailure(failure));
    if (!selected) {
        return input.Failure(failure);
    }
    // FinishOut is called even when a part failed to write, because it comes first in the test.
    if (!FinishOut() || !written) {
        return input.Failure(QStringLiteral("no se pudo escribir la salida"));
    }
    return kExitOk;
}
