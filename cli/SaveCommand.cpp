#include "cli/SaveCommand.h"

#include "cli/CommandInput.h"
#include "cli/Commands.h"
#include "cli/DesktopSettings.h"
#include "cli/RegisterOpening.h"
#include "desk/EntryExemptions.h"
#include "desk/SaveKey.h"
#include "desk/StaySaving.h"
#include "register/StayRegister.h"
#include "settings/SettingsStore.h"

#include <string>

namespace {

// What the options say of the stay besides its dates, persons and rates.
StayDraft GuestOfCommandLine(const CommandInput& input) {
    StayDraft draft;
    draft.reference = input.Text("ref");
    draft.name = input.Text("name");
    if (const auto* counts = input.Read<StayExemptions>("exempt")) {
        draft.exemptions = *counts;
    }
    if (const auto* note = input.Read<QString>("exempt-note")) {
        draft.exemptions.note = *note;
    }
    return draft;
}

} // namespace

int RunSaveWithoutPrinting(const CommandInput& input) {
    return RunSaveCommand(input, nullptr);
}

int RunSaveCommand(const CommandInput& input, SaveReceiptOutput* receipt) {
    std::optional<std::string> error;
    const bool printing = receipt != nullptr && receipt->Use(input, error);
    if (error) {
        return input.UsageError(*error);
    }
    const StayDraft draft = GuestOfCommandLine(input);
    // The options' checks refused counts and notes that cannot be stored.
    if (const auto refusal = CheckEntryExemptions(draft.exemptions)) {
        return input.UsageError(refusal->kind == ExemptionsRefusal::Kind::NoteWithoutPersons
                                    ? "--exempt-note justifica exentos: hace falta --exempt con "
                                      "alguna persona exenta"
                                    : refusal->fault.toStdString());
    }
    // The form's order: the stay is calculated first, then the required fields are checked.
    int status = kExitOk;
    const auto stay = QuoteCommandLineStay(input, draft, status);
    if (!stay) {
        return status;
    }
    if (const auto missing = MissingRequiredField(DesktopSettings(), stay->draft)) {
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
    // A save whose answer was lost with the connection is tried once more under this
    // calculation's key, and a server that stored it the first time stores nothing new.
    SaveKey key;
    const SaveResult saved = SaveStay(*stays, *stay, key.For(draft.reference, draft.name),
                                      KeepFailure(failure), LostServerRetry::Once);
    if (saved == SaveResult::Failed) {
        return input.Failure(failure);
    }
    if (saved == SaveResult::AlreadyStored) {
        PrintText(stderr, "tasvel-cli save: la estancia ya estaba guardada (se perdió la "
                          "respuesta del servidor); no se ha guardado otra vez\n");
    }
    // The receipt does not need the stay's number: it prints even when that cannot be read.
    const int printed = printing ? receipt->Print(*stay) : kExitOk;
    const std::optional<RecordId> id = SavedStayId(*stays, KeepFailure(failure));
    if (!id) {
        return input.Failure("la estancia se ha guardado, pero no se pudo leer su "
                             "número: " +
                             failure);
    }
    PrintText(stdout, "Registro: " + std::to_string(*id) + "\n" + QuoteFiguresText(*stay));
    return printed;
}
