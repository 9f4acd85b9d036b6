#include "cli/CliSupport.h"
#include "cli/Commands.h"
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
    bool TakeOptions(CliArguments& arguments) override {
        print_ = arguments.TakeFlag("--print");
        target_.TakePdfOption(arguments);
        if (print_ && target_.IsPdf()) {
            arguments.SetError("--print y --pdf no van juntas: con --pdf el recibo va al PDF");
        }
        return print_ || target_.IsPdf();
    }

    // A PDF file is made before the save, so one that cannot be written stores nothing; the
    // printer is looked for once the stay is stored, so no job is left open if it is not.
    bool Prepare(QString& failure) override { return !target_.IsPdf() || Open(failure); }

    int Print(const QString& reference, const QString& name, const CalculatedStay& stay) override {
        QString failure;
        if (!target_.IsPdf() && !Open(failure)) {
            return NotPrinted(failure);
        }
        PrintStayReceiptOn(target_.Page(),
                           SavedStayFields(reference, name, stay.arrival, stay.departure,
                                           stay.persons, stay.quote),
                           EstablishmentForPrinting(DesktopSettings()));
        if (!target_.Finish(failure)) {
            return NotPrinted(failure);
        }
        return kExitOk;
    }

  private:
    bool Open(QString& failure) {
        return target_.Open(QStringLiteral("Factura"), QStringLiteral("el recibo"), failure);
    }

    static int NotPrinted(const QString& failure) {
        CommandFailure("save", failure);
        return kExitNotPrinted;
    }

    bool print_ = false;
    PrintTarget target_;
};

} // namespace

int RunSaveAndPrint(CliArguments& arguments) {
    SavedStayReceipt receipt;
    return RunSaveCommand(arguments, &receipt);
}
