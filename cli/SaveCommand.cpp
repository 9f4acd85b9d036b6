#include "cli/SaveCommand.h"
#include "cli/CliSupport.h"
#include "cli/CommandInput.h"
#include "cli/Commands.h"
#include "register/StayRegister.h"
#include "settings/SaveRequirements.h"

#include <QUuid>

#include <string>

int RunSaveWithoutPrinting(const CommandInput& input) {
    return RunSaveCommand(input, nullptr);
}

int RunSaveCommand(const CommandInput& input, SaveReceiptOutput* receipt) {
    std::optional<std::string> error;
    const bool printing = receipt != nullptr && receipt->Use(input, error);
    if (error) {
        return input.UsageError(*error);
    }
    const QString reference = input.Text("ref");
    const QString name = input.Text("name");
    // The options' checks refused counts and notes that cannot be stored.
    QString exemptFault;
    StayExemptions exemptions =
        input.IsSet("exempt")
            ? ParseExemptCounts(input.Text("exempt"), exemptFault).value_or(StayExemptions{})
            : StayExemptions{};
    exemptions.note = input.Text("exempt-note");
    if (!exemptions.note.isEmpty() && exemptions.Persons() == 0) {
        return input.UsageError("--exempt-note justifica exentos: hace falta --exempt con "
                                "alguna persona exenta");
    }
    // The form's order: the stay is calculated first, then the required fields are checked.
    int status = kExitOk;
    const auto stay = CalculateStay(input, status, exemptions.Persons() > 0);
    if (!stay) {
        return status;
    }
    if (const auto missing = CheckSaveRequirements(DesktopSettings(), reference, name)) {
        return PrintRefusal(missing->textId);
    }

    QString failure;
    if (printing && !receipt->Prepare(failure)) {
        return input.Failure(failure);
    }
    const std::unique_ptr<StayRegister> stays = OpenRegister(RegisterPath(input), true, failure);
    if (!stays) {
        return input.Failure(failure);
    }
    // The key of this computed stay: a save whose answer was lost with the connection is
    // tried once more under it, and a server that stored it the first time stores nothing new.
    const QUuid key = QUuid::createUuid();
    StayRecord record = NewStayRecord(reference, name, stay->arrival, stay->departure,
                                      stay->persons, stay->rate, stay->quote);
    record.exemptions = exemptions;
    StayRegister::SaveOutcome saved = stays->Save(record, key, KeepFailure(failure));
    if (saved == StayRegister::SaveOutcome::Failed && !stays->Reachable()) {
        saved = stays->Save(record, key, KeepFailure(failure));
    }
    if (saved == StayRegister::SaveOutcome::Failed) {
        return input.Failure(failure);
    }
    if (saved == StayRegister::SaveOutcome::AlreadyStored) {
        PrintText(stderr, "tasvel-cli save: la estancia ya estaba guardada (se perdió la "
                          "respuesta del servidor); no se ha guardado otra vez\n");
    }
    // The receipt does not need the stay's number: it prints even when that cannot be read.
    const int printed = printing ? receipt->Print(reference, name, *stay, exemptions) : kExitOk;
    const std::optional<RecordId> id = stays->LastInsertedId(KeepFailure(failure));
    if (!id) {
        return input.Failure("la estancia se ha guardado, pero no se pudo leer su "
                             "número: " +
                             failure);
    }
    PrintText(stdout, "Registro: " + std::to_string(*id) + "\n" +
                          QuoteFiguresText(stay->quote, stay->rateLabel));
    return printed;
}
