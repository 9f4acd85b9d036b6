#include "cli/CommandInput.h"
#include "cli/Commands.h"
#include "cli/DesktopSettings.h"
#include "cli/SaveCommand.h"
#include "cli/printing/PrintTarget.h"
#include "cli/printing/PrintingCommands.h"
#include "printing/StayReceipt.h"
#include "printing/StayReceiptFields.h"
#include "settings/SettingsReaders.h"

namespace {

// The receipt the main window prints after "guardar", with the same fields.
class SavedStayReceipt : public SaveReceiptOutput {
  public:
    explicit SavedStayReceipt(const CommandInput& input) : input_(input), target_(input) {}

    bool Use(const CommandInput& input, std::optional<std::string>& error) override {
        print_ = input.IsSet("print");
        if (print_ && target_.IsPdf()) {
            error = "--print y --pdf no van juntas: con --pdf el recibo va al PDF";
        }
        return print_ || target_.IsPdf();
    }

    // A PDF file is made before the save, so one that cannot be written stores nothing; the
    // printer is looked for once the stay is stored, so no job is left open if it is not.
    bool Prepare(QString& failure) override { return !target_.IsPdf() || Open(failure); }

    int Print(const QuotedStay& stay) override {
        QString failure;
        if (!target_.IsPdf() && !Open(failure)) {
            return NotPrinted(failure);
        }
        const StayDraft& draft = stay.draft;
        const ReceiptFields fields =
            StayReceiptFields(SavedStayFields(draft.reference, draft.name, draft.arrival,
                                              draft.departure, draft.persons, stay.quote),
                              draft.exemptions);
        PrintStayReceiptOn(target_.Page(), fields, EstablishmentForPrinting(DesktopSettings()));
        if (!target_.Finish(failure)) {
            return NotPrinted(failure);
        }
        return kExitOk;
    }

  private:
    bool Open(QString& failure) {
        return target_.Open(QStringLiteral("Factura"), QStringLiteral("el recibo"), failure);
    }

    int NotPrinted(const QString& failure) const {
        input_.Failure(failure);
        return kExitNotPrinted;
    }

    const CommandInput& input_;
    bool print_ = false;
    PrintTarget target_;
};

} // namespace

int RunSaveAndPrint(const CommandInput& input) {
    SavedStayReceipt receipt(input);
    return RunSaveCommand(input, &receipt);
}
