/*
 * Prints a listing of the selected stays, or writes it to a PDF, with their totals and the
 * establishment's details. The register is opened and the whole period read before the print
 * target is opened, so a read failure leaves no job or PDF started. The target is finished only
 * after the page is drawn.
 */
#include "cli/CommandInput.h"
#include "cli/Commands.h"
#include "cli/DesktopSettings.h"
#include "cli/RegisterOpening.h"
#include "cli/StaySelection.h"
#include "cli/printing/PrintTarget.h"
#include "cli/printing/PrintingCommands.h"
#include "cli/printing/StayListListing.h"
#include "desk/ListedPeriod.h"
#include "printing/RegisterListing.h"
#include "register/StayRegister.h"
#include "settings/SettingsReaders.h"

int RunListingCommand(const CommandInput& input) {
    const StaySelection selection = StaySelection::Of(input);
    PrintTarget target(input);
    QString failure;
    const std::unique_ptr<StayRegister> stays = OpenRegister(RegisterPath(input), false, failure);
    if (!stays) {
        return input.Failure(failure);
    }
    const ListedPeriod listed = ReadListedPeriod(*stays, selection.from, selection.to,
                                                 selection.name, KeepFailure(failure));
    if (!listed.complete) {
        return input.Failure(failure);
    }
    if (!target.Open(QStringLiteral("Listado"), QStringLiteral("el listado"), failure)) {
        return input.Failure(failure);
    }
    const StayListListing listing(listed.summary.stays,
                                  listed.summary.totals.value_or(SummaryTotals{}), listed.from,
                                  listed.to);
    PrintRegisterListingOn(target.Page(), listing, EstablishmentForPrinting(DesktopSettings()));
    if (!target.Finish(failure)) {
        return input.Failure(failure);
    }
    return kExitOk;
}
