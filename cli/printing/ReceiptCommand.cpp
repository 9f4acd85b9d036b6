/*
 * Prints the receipt of one stored stay, named by its record ID, on the target the command line
 * chose: the default printer or a --pdf file. The ID is parsed and the stay is read before the
 * print job is opened, so a bad ID, a missing stay or an unreadable register never opens a job.
 * Each step that fails ends the command through the input's usage error or failure.
 */
#include "cli/CommandInput.h"
#include "cli/Commands.h"
#include "cli/DesktopSettings.h"
#include "cli/RegisterOpening.h"
#include "cli/printing/PrintTarget.h"
#include "cli/printing/PrintingCommands.h"
#include "desk/SavedStay.h"
#include "printing/StayReceipt.h"
#include "printing/StayReceiptFields.h"
#include "register/RecordId.h"
#include "register/StayRegister.h"
#include "settings/SettingsReaders.h"

int RunReceiptCommand(const CommandInput& input) {
    // Built before anything else, so every early return below passes through its destructor.
    PrintTarget target(input);
    const std::string& given = input.Arguments().front();
    const std::optional<RecordId> id = ParseRecordId(QString::fromUtf8(given));
    if (!id) {
        return input.UsageError("ID no válido: " + given);
    }
    QString failure;
    const std::unique_ptr<StayRegister> stays = OpenRegister(RegisterPath(input), false, failure);
    if (!stays) {
        return input.Failure(failure);
    }
    // The exempt persons print as on every other receipt of the stay.
    const SavedStay saved = ReadSavedStay(*stays, *id, KeepFailure(failure));
    if (saved.outcome == SavedStay::Outcome::Missing) {
        return input.Failure(QStringLiteral("no hay ninguna estancia con el número %1").arg(*id));
    }
    if (saved.outcome == SavedStay::Outcome::Failed) {
        return input.Failure(failure);
    }
    const ReceiptFields fields =
        StayReceiptFields(SummaryRowFields([&saved](int column) {
                              return saved.stay->CellText(StayColumns::Column(column));
                          }),
                          saved.exemptions);
    if (!target.Open(QStringLiteral("Factura"), QStringLiteral("el recibo"), failure)) {
        return input.Failure(failure);
    }
    PrintStayReceiptOn(target.Page(), fields, EstablishmentForPrinting(DesktopSettings()));
    // For a PDF file this reports whether the file was written whole, so a file left unfinished is
    // reported.
    if (!target.Finish(failure)) {
        return input.Failure(failure);
    }
    return kExitOk;
}
