/*
 * Runs the record editor: OnInitDialog reads one stay from the lent register and fills the fields,
 * then Save, the Exentos button and closing all work from that state. The exemptions are kept
 * twice, as shown and as stored, so a save can hand the register both and an unchanged Exentos
 * result does nothing. The Save button's enabled state doubles as the unsaved-changes flag that
 * reject checks before leaving. Without a record id or a register nothing is read or written, and
 * a save only clears that flag.
 */
#include "ui/records/CModificarDlg.h"

#include "desk/StayCorrection.h"
#include "register/DisplayConversions.h"
#include "register/StayRegister.h"
#include "register/StoredValues.h"
#include "ui/platform/DialogControls.h"
#include "ui/platform/DialogUnits.h"
#include "ui/records/CExentosDlg.h"
#include "ui/records/RegisterWait.h"
#include "ui/records/StatementFailureBox.h"

#include "ui_CModificarDlg.h"

#include <QRegularExpressionValidator>

namespace {

// A picker shows no date at its minimum: a stored date it cannot show leaves it blank rather
// than showing a date the record does not hold.
void PrepareBlankDate(DatePicker* picker) {
    // The special value text appears only while the picker stands at its minimum date, so a single
    // space makes that date look blank.
    picker->setSpecialValueText(QStringLiteral(" "));
}

void ShowStoredDate(DatePicker* picker, QStringView text) {
    const std::optional<QDate> date = ReadStoredDate(text);
    // The minimum itself is excluded because the picker shows it blank; an unreadable or
    // out-of-range date is sent there as well.
    if (date && *date > picker->minimumDate() && *date <= picker->maximumDate()) {
        picker->SetDate(*date);
    } else {
        picker->SetDate(picker->minimumDate());
    }
}

} // namespace

CModificarDlg::CModificarDlg() : ui_(std::make_unique<Ui::CModificarDlg>()) {
    ApplyDialogTemplateFont(this);
    ui_->setupUi(this);
    // Digits only, with empty allowed, so the Personas text never carries a sign.
    ui_->personsEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    PrepareBlankDate(ui_->arrivalPicker);
    PrepareBlankDate(ui_->departurePicker);
    for (QLineEdit* shown : {ui_->brutoEdit, ui_->ivaEdit, ui_->totalEdit}) {
        ShowStartOfText(shown);
    }
    SwallowEscapeKey();
    connect(ui_->saveButton, &QPushButton::clicked, this, &CModificarDlg::OnSave);
    connect(ui_->closeButton, &QPushButton::clicked, this, &CModificarDlg::reject);
    connect(ui_->referenceEdit, &QLineEdit::textChanged, this, &CModificarDlg::OnTextChanged);
    connect(ui_->nameEdit, &QLineEdit::textChanged, this, &CModificarDlg::OnTextChanged);
    connect(ui_->exemptButton, &QPushButton::clicked, this, &CModificarDlg::OnExentos);
}

CModificarDlg::~CModificarDlg() = default;

bool CModificarDlg::OnInitDialog() {
    if (recordId_ && register_ != nullptr) {
        const RegisterWait wait(this);
        const StayToCorrect stored =
            ReadStayToCorrect(*register_, *recordId_, StatementFailureBox(this));
        if (stored.stay) {
            ShowStay(*stored.stay);
        }
        paidByNobody_ = stored.paidByNobody;
        // Unreadable exemptions show as none, and the button below keeps them from being edited.
        storedExemptions_ = stored.exemptions.value_or(StayExemptions{});
        exemptions_ = storedExemptions_;
        ShowExemptions();
        // Exemptions that could not be read are not written over.
        ui_->exemptButton->setEnabled(stored.exemptions.has_value());
        if (!stored.read) {
            // The stay could not be read, so its fields are empty: a save from here would blank
            // the stored reference and name. The clerk closes the editor and opens it again.
            ui_->referenceEdit->setReadOnly(true);
            ui_->nameEdit->setReadOnly(true);
        }
    }
    // After the fill, whose texts count as changes.
    ui_->saveButton->setEnabled(false);
    return true;
}

void CModificarDlg::ShowStay(const StoredStay& stay) {
    ui_->idEdit->setText(stay.Text(StayColumns::Id));
    ui_->referenceEdit->setText(stay.Text(StayColumns::Ref));
    ui_->nameEdit->setText(stay.Text(StayColumns::Nombre));
    ShowStoredDate(ui_->arrivalPicker, stay.Text(StayColumns::Llegada));
    ShowStoredDate(ui_->departurePicker, stay.Text(StayColumns::Salida));
    ui_->personsEdit->setText(stay.Text(StayColumns::Pax));
    ui_->brutoEdit->setText(DisplayGroupedAmount(stay.Text(StayColumns::Bruto)));
    ui_->ivaEdit->setText(DisplayGroupedAmount(stay.Text(StayColumns::Iva)));
    ui_->totalEdit->setText(DisplayGroupedAmount(stay.Text(StayColumns::Total)));
}

void CModificarDlg::OnTextChanged() {
    ui_->saveButton->setEnabled(true);
}

void CModificarDlg::OnExentos() {
    CExentosDlg dialog(this);
    dialog.SetExemptions(exemptions_);
    dialog.SetPaying(PayingPersons(ui_->personsEdit->text()));
    // A cancelled run or an unchanged result leaves Save as it was.
    if (dialog.DoModal() != DialogResult::Ok || dialog.Exemptions() == exemptions_) {
        return;
    }
    exemptions_ = dialog.Exemptions();
    ShowExemptions();
    ui_->saveButton->setEnabled(true);
}

void CModificarDlg::ShowExemptions() {
    // The paying number is read afresh from Personas each time, so it matches the field as shown.
    ShowExemptionsSummary(ui_->exemptSummary, PayingPersons(ui_->personsEdit->text()), exemptions_);
}

void CModificarDlg::OnSave() {
    // Checked before any write; the clerk is sent to the Exentos button to add an exempt person.
    if (NeedsExemptPerson(paidByNobody_, exemptions_)) {
        Dialogs().ShowMessageBox(this,
                                 QStringLiteral("En esta estancia no paga nadie: hace falta al "
                                                "menos una persona exenta."),
                                 QStringLiteral("Exentos"), BoxStyle::Plain);
        MoveFocusTo(ui_->exemptButton);
        return;
    }
    if (recordId_ && register_ != nullptr) {
        const RegisterWait wait(this);
        const StayCorrection correction{ui_->referenceEdit->text(), ui_->nameEdit->text(),
                                        exemptions_, storedExemptions_};
        if (SaveCorrection(*register_, *recordId_, paidByNobody_, correction,
                           StatementFailureBox(this)) != CorrectionOutcome::Saved) {
            // On failure Save stays enabled and storedExemptions_ unchanged, so closing still asks
            // and a retry compares against the register's old values.
            return;
        }
        // The register now holds what is shown, which the next correction starts from.
        storedExemptions_ = exemptions_;
    }
    ui_->saveButton->setEnabled(false);
    MoveFocusTo(ui_->closeButton);
}

void CModificarDlg::reject() {
    // Asks only while Save is enabled; any answer but Yes keeps the editor open.
    if (ui_->saveButton->isEnabled() &&
        Dialogs().ShowMessageBox(
            this, QStringLiteral("No se han guardado los cambios. ¿Salir sin guardar cambios?"),
            QStringLiteral("¿Guardar cambios?"), BoxStyle::YesNo) != BoxAnswer::Yes) {
        return;
    }
    PlatformDialog::reject();
}
