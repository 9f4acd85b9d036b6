// The stay entry form of the main window: calculate, save, and withdraw the figures when an
// input changes.

#include "ui/mainwindow/CTasvelDlg.h"

#include "core/Clock.h"
#include "desk/StaySaving.h"
#include "printing/StayReceipt.h"
#include "printing/StayReceiptFields.h"
#include "res/StringTable.h"
#include "settings/SettingsReaders.h"
#include "ui/platform/DialogControls.h"
#include "ui/records/CExentosDlg.h"
#include "ui/records/ClerkPrinting.h"
#include "ui/records/RegisterWait.h"
#include "ui/records/StatementFailureBox.h"

#include "ui_CTasvelDlg.h"

#include <variant>

namespace {

const QString kRegisterNotOpen = QStringLiteral(
    "El registro no está abierto: no se puede conectar con el servidor. La estancia no se ha "
    "guardado. El programa sigue intentándolo y abrirá el registro en cuanto el servidor "
    "responda; entonces vuelva a pulsar \"guardar\".");

const QString kAlreadyStored = QStringLiteral(
    "Esta estancia ya estaba guardada: el servidor la guardó aunque su respuesta no llegó. No "
    "se ha guardado otra vez.");

QString ResourceText(int id) {
    const std::string_view text = LoadResourceString(id);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void CTasvelDlg::OnCalcular() {
    const StayDraft draft{.persons = ReadPersons(ui_->personsEdit->text().toStdString()),
                          .arrival = ui_->arrivalPicker->Date(),
                          .departure = ui_->departurePicker->Date(),
                          .exemptions = exemptions_,
                          .category = category_,
                          .rule = rateRule_};
    std::variant<QuotedStay, StayInputError> quoted = QuoteStay(draft);
    if (const auto* error = std::get_if<StayInputError>(&quoted)) {
        const StayInputRefusal refusal = RefusalFor(*error);
        Dialogs().ShowMessageBox(this, ResourceText(refusal.textId),
                                 ResourceText(refusal.captionId), BoxStyle::Plain);
        if (refusal.focusPersons) {
            MoveFocusTo(ui_->personsEdit);
        }
        return;
    }
    quoted_ = std::get<QuotedStay>(std::move(quoted));
    saveKey_.Renew();
    ShowQuote();
}

void CTasvelDlg::ShowQuote() {
    const TaxQuote& quote = quoted_->quote;
    ui_->nightsLabel->setText(QStringLiteral("%1 dias").arg(quote.nights));
    ui_->brutoEdit->setText(LocaleAmount(quote.bruto));
    ui_->ivaEdit->setText(LocaleAmount(quote.iva));
    ui_->totalEdit->setText(LocaleAmount(quote.total));
    // From now on Enter saves.
    ui_->guardarButton->setEnabled(true);
    SetDefaultButton(this, ui_->guardarButton);
}

void CTasvelDlg::ResetQuoteDisplay() {
    for (QLineEdit* figure : {ui_->brutoEdit, ui_->ivaEdit, ui_->totalEdit}) {
        figure->setText(QStringLiteral("-"));
    }
    SetDefaultButton(this, ui_->calcularButton);
    ui_->guardarButton->setEnabled(false);
}

void CTasvelDlg::OnGuardar() {
    if (!quoted_) {
        return;
    }
    // The figures as calculated (an input changed, or a new category in Ajustes, withdraws
    // them), the reference and name as they are now.
    QuotedStay stay = *quoted_;
    stay.draft.reference = ui_->referenceEdit->text();
    stay.draft.name = ui_->nameEdit->text();
    if (!RequiredFieldsPresent(stay.draft)) {
        return;
    }
    quoted_ = stay;
    if (WaitingForServer(*db_)) {
        Dialogs().ShowMessageBox(this, kRegisterNotOpen, QString(), BoxStyle::Warning);
        return;
    }
    // A failed save keeps the form as it is, so "guardar" can simply be pressed again: under
    // the same key, so a stay the server stored although its answer was lost is not stored
    // twice. The next guest typed over the reference or the name is not that stay: a new key.
    const QUuid key = saveKey_.For(stay.draft.reference, stay.draft.name);
    SaveResult saved = SaveResult::Failed;
    {
        const RegisterWait wait(this);
        saved = SaveStay(*db_, stay, key, StatementFailureBox(this), LostServerRetry::Never);
    }
    switch (saved) {
    case SaveResult::Failed:
        return;
    case SaveResult::AlreadyStored:
        Dialogs().ShowMessageBox(this, kAlreadyStored, QString(), BoxStyle::Plain);
        break;
    case SaveResult::Stored:
        break;
    }

    if (stay.draft.arrival == Today()) {
        RefreshTodaysArrivals();
    }
    if (PrintReceiptOnSave(SettingsStore())) {
        PrintSavedStayReceipt();
    }
    ClearFormForNextGuest();
}

bool CTasvelDlg::RequiredFieldsPresent(const StayDraft& stay) {
    const auto missing = MissingRequiredField(SettingsStore(), stay);
    if (!missing) {
        return true;
    }
    // The focus goes to the empty field before the box, so it is there when the box closes.
    MoveFocusTo(missing->field == RequiredField::Reference ? ui_->referenceEdit : ui_->nameEdit);
    Dialogs().ShowMessageBox(this, ResourceText(missing->textId), ResourceText(missing->captionId),
                             BoxStyle::Plain);
    return false;
}

void CTasvelDlg::PrintSavedStayReceipt() {
    const StayDraft& stay = quoted_->draft;
    // The stay is stored whatever happens here; without a printer the clerk learns where to
    // print its receipt from later.
    const QString lists = stay.arrival == Today()
                              ? QStringLiteral("en «Llegadas de hoy» o en Resumen")
                              : QStringLiteral("en Resumen");
    const ReceiptFields fields =
        StayReceiptFields(SavedStayFields(stay.reference, stay.name, stay.arrival, stay.departure,
                                          stay.persons, quoted_->quote),
                          stay.exemptions);
    PrintReceiptForClerk(
        this, fields, EstablishmentForPrinting(SettingsStore()),
        QStringLiteral("La estancia está guardada; para imprimir el recibo después, "
                       "elija «Imprimir» con el botón derecho o Mayús+F10 sobre la estancia %1.")
            .arg(lists));
}

void CTasvelDlg::ClearFormForNextGuest() {
    // Persons, dates and the nights label stay for the next guest of the same group.
    // The exemptions and their certificate are this guest's own.
    ResetQuoteDisplay();
    exemptions_ = {};
    ShowExemptions();
    ui_->nameEdit->clear();
    ui_->referenceEdit->clear();
    MoveFocusTo(ui_->referenceEdit);
}

void CTasvelDlg::OnExentos() {
    CExentosDlg dialog(this);
    dialog.SetExemptions(exemptions_);
    dialog.SetPaying(PayingPersons(ui_->personsEdit->text()));
    const bool accepted = dialog.DoModal() == DialogResult::Ok;
    // Back beside them, where Enter calculates.
    MoveFocusTo(ui_->personsEdit);
    if (!accepted || dialog.Exemptions() == exemptions_) {
        return;
    }
    exemptions_ = dialog.Exemptions();
    ShowExemptions();
    ResetQuoteDisplay();
}

void CTasvelDlg::ShowExemptions() {
    ShowExemptionsSummary(ui_->exemptSummary, PayingPersons(ui_->personsEdit->text()), exemptions_);
}
