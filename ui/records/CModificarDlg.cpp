#include "ui/records/CModificarDlg.h"

#include "register/DisplayConversions.h"
#include "register/StayRegister.h"
#include "register/StoredDate.h"
#include "ui/platform/DialogControls.h"
#include "ui/platform/DialogUnits.h"
#include "ui/records/StatementFailureBox.h"

#include "ui_CModificarDlg.h"

#include <QRegularExpressionValidator>

namespace {

// A picker shows no date at its minimum: a stored date it cannot show leaves it blank rather
// than showing a date the record does not hold.
void PrepareBlankDate(DatePicker* picker) {
    picker->setSpecialValueText(QStringLiteral(" "));
}

void ShowStoredDate(DatePicker* picker, QStringView text) {
    const std::optional<QDate> date = ReadStoredDate(text);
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
    ui_->edit1006->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    PrepareBlankDate(ui_->date1004);
    PrepareBlankDate(ui_->date1005);
    for (QLineEdit* shown : {ui_->edit1007, ui_->edit1008, ui_->edit1009}) {
        ShowStartOfText(shown);
    }
    SwallowEscapeKey();
    connect(ui_->button1024, &QPushButton::clicked, this, &CModificarDlg::OnSave);
    connect(ui_->button2, &QPushButton::clicked, this, &CModificarDlg::reject);
    connect(ui_->edit1025, &QLineEdit::textChanged, this, &CModificarDlg::OnTextChanged);
    connect(ui_->edit1026, &QLineEdit::textChanged, this, &CModificarDlg::OnTextChanged);
}

CModificarDlg::~CModificarDlg() = default;

bool CModificarDlg::OnInitDialog() {
    if (recordId_ && register_ != nullptr) {
        const StayRead read = register_->Read(*recordId_, StatementFailureBox(this));
        if (read.stay) {
            ShowStay(*read.stay);
        }
        if (!read.read) {
            // The stay could not be read, so its fields are empty: a save from here would blank
            // the stored reference and name. The clerk closes the editor and opens it again.
            ui_->edit1025->setReadOnly(true);
            ui_->edit1026->setReadOnly(true);
        }
    }
    // After the fill, whose texts count as changes.
    ui_->button1024->setEnabled(false);
    return true;
}

void CModificarDlg::ShowStay(const StoredStay& stay) {
    ui_->edit1027->setText(stay.Text(StayColumns::Id));
    ui_->edit1025->setText(stay.Text(StayColumns::Ref));
    ui_->edit1026->setText(stay.Text(StayColumns::Nombre));
    ShowStoredDate(ui_->date1004, stay.Text(StayColumns::Llegada));
    ShowStoredDate(ui_->date1005, stay.Text(StayColumns::Salida));
    ui_->edit1006->setText(stay.Text(StayColumns::Pax));
    ui_->edit1007->setText(DisplayGroupedAmount(stay.Text(StayColumns::Bruto)));
    ui_->edit1008->setText(DisplayGroupedAmount(stay.Text(StayColumns::Iva)));
    ui_->edit1009->setText(DisplayGroupedAmount(stay.Text(StayColumns::Total)));
}

void CModificarDlg::OnTextChanged() {
    ui_->button1024->setEnabled(true);
}

void CModificarDlg::OnSave() {
    if (recordId_ && register_ != nullptr &&
        !register_->UpdateNames(*recordId_, ui_->edit1025->text(), ui_->edit1026->text(),
                                StatementFailureBox(this))) {
        return;
    }
    ui_->button1024->setEnabled(false);
    MoveFocusTo(ui_->button2);
}

void CModificarDlg::reject() {
    if (ui_->button1024->isEnabled() &&
        Dialogs().ShowMessageBox(
            this, QStringLiteral("No se han guardado los cambios. ¿Salir sin guardar cambios?"),
            QStringLiteral("¿Guardar cambios?"), BoxStyle::YesNo) != BoxAnswer::Yes) {
        return;
    }
    PlatformDialog::reject();
}
