// The stay entry form of the main window: calculate, save, and withdraw the figures when an
// input changes.

#include "ui/mainwindow/CTasvelDlg.h"

#include "core/Clock.h"
#include "core/RateSchedule.h"
#include "core/StayValidation.h"
#include "core/TaxQuote.h"
#include "printing/StayReceipt.h"
#include "printing/StayReceiptFields.h"
#include "register/StayRecord.h"
#include "res/StringTable.h"
#include "settings/SaveRequirements.h"
#include "settings/SettingsReaders.h"
#include "ui/platform/DialogControls.h"
#include "ui/records/CExentosDlg.h"
#include "ui/records/ClerkPrinting.h"
#include "ui/records/RegisterWait.h"
#include "ui/records/StatementFailureBox.h"

#include "ui_CTasvelDlg.h"

#include <QUuid>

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
    persons_ = ReadPersons(ui_->personsEdit->text().toStdString());
    arrival_ = ui_->arrivalPicker->Date();
    departure_ = ui_->departurePicker->Date();
    if (const auto error =
            ValidateStayInput(rate_, persons_, arrival_, departure_, exemptions_.Persons() > 0)) {
        const StayInputRefusal refusal = RefusalFor(*error);
        Dialogs().ShowMessageBox(this, ResourceText(refusal.textId),
                                 ResourceText(refusal.captionId), BoxStyle::Plain);
        if (refusal.focusPersons) {
            MoveFocusTo(ui_->personsEdit);
        }
        return;
    }

    const TaxQuote quote =
        ComputeTaxQuoteUnder(rateRule_, arrival_, departure_, category_, persons_);
    nights_ = quote.nights;
    bruto_ = quote.bruto;
    iva_ = quote.iva;
    total_ = quote.total;
    saveKey_ = QUuid::createUuid();
    keyedNames_.reset();
    ShowQuote();
}

void CTasvelDlg::ShowQuote() {
    ui_->nightsLabel->setText(QStringLiteral("%1 dias").arg(nights_));
    ui_->brutoEdit->setText(LocaleAmount(bruto_));
    ui_->ivaEdit->setText(LocaleAmount(iva_));
    ui_->totalEdit->setText(LocaleAmount(total_));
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
    if (!RequiredFieldsPresent()) {
        return;
    }
    refText_ = ui_->referenceEdit->text();
    nameText_ = ui_->nameEdit->text();

    // The rate of the figures (a new category in Ajustes withdraws them); under the law, the
    // rate of the arrival night's period.
    const float rate = RateOn(rateRule_, category_, arrival_)->rate;
    const TaxQuote quote{.nights = nights_, .bruto = bruto_, .iva = iva_, .total = total_};
    StayRecord stay =
        NewStayRecord(refText_, nameText_, arrival_, departure_, persons_, rate, quote);
    stay.exemptions = exemptions_;
    if (!db_->IsOpen() && db_->MayBeReachedLater()) {
        Dialogs().ShowMessageBox(this, kRegisterNotOpen, QString(), BoxStyle::Warning);
        return;
    }
    // A failed save keeps the form as it is, so "guardar" can simply be pressed again: under
    // the same key, so a stay the server stored although its answer was lost is not stored
    // twice. The next guest typed over the reference or the name is not that stay: a new key.
    if (keyedNames_ && *keyedNames_ != std::pair(refText_, nameText_)) {
        saveKey_ = QUuid::createUuid();
    }
    keyedNames_ = std::pair(refText_, nameText_);
    StayRegister::SaveOutcome saved = StayRegister::SaveOutcome::Failed;
    {
        const RegisterWait wait(this);
        saved = db_->Save(stay, saveKey_, StatementFailureBox(this));
    }
    switch (saved) {
    case StayRegister::SaveOutcome::Failed:
        return;
    case StayRegister::SaveOutcome::AlreadyStored:
        Dialogs().ShowMessageBox(this, kAlreadyStored, QString(), BoxStyle::Plain);
        break;
    case StayRegister::SaveOutcome::Stored:
        break;
    }

    if (arrival_ == Today()) {
        RefreshTodaysArrivals();
    }
    if (PrintReceiptOnSave(SettingsStore())) {
        PrintSavedStayReceipt();
    }
    ClearFormForNextGuest();
}

bool CTasvelDlg::RequiredFieldsPresent() {
    const auto missing =
        CheckSaveRequirements(SettingsStore(), ui_->referenceEdit->text(), ui_->nameEdit->text());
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
    const TaxQuote quote{.nights = nights_, .bruto = bruto_, .iva = iva_, .total = total_};
    // The stay is stored whatever happens here; without a printer the clerk learns where to
    // print its receipt from later.
    const QString lists = arrival_ == Today() ? QStringLiteral("en «Llegadas de hoy» o en Resumen")
                                              : QStringLiteral("en Resumen");
    const ReceiptFields fields = StayReceiptFields(
        SavedStayFields(refText_, nameText_, arrival_, departure_, persons_, quote), exemptions_);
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
