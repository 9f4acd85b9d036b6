#include "cli/CommandInput.h"
#include "cli/Commands.h"
#include "cli/DesktopSettings.h"
#include "cli/RegisterOpening.h"
#include "cli/printing/PrintTarget.h"
#include "cli/printing/PrintingCommands.h"
#include "printing/StayReceipt.h"
#include "printing/StayReceiptFields.h"
#include "register/RecordId.h"
#include "register/StayRegister.h"
#include "settings/SettingsReaders.h"

int RunReceiptCommand(const CommandInput& input) {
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
    const StayRead read = stays->Read(*id, KeepFailure(failure));
    if (!read.read) {
        return input.Failure(failure);
    }
    if (!read.stay) {
        return input.Failure(QStringLiteral("no hay ninguna estancia con el número %1").arg(*id));
    }
    // The exempt persons print as on every other receipt of the stay: one that cannot be
    // read prints no receipt, rather than one without them.
    const std::optional<StayExemptions> exemptions = stays->Exemptions(*id, KeepFailure(failure));
    if (!exemptions) {
        return input.Failure(failure);
    }
    const ReceiptFields fields =
        StayReceiptFields(SummaryRowFields([&read](int column) {
                              return read.stay->CellText(StayColumns::Column(column));
                          }),
                          *exemptions);
    if (!target.Open(QStringLiteral("Factura"), QStringLiteral("el recibo"), failure)) {
        return input.Failure(failure);
    }
    PrintStayReceiptOn(target.Page(), fields, EstablishmentForPrinting(DesktopSettings()));
    if (!target.Finish(failure)) {
        return input.Failure(failure);
    }
    return kExitOk;
}
