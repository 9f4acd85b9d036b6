#include "ui/records/CModificarDlg.h"

#include "register/DisplayConversions.h"
#include "register/StayRegister.h"
#include "register/StoredValues.h"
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
    persons()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    PrepareBlankDate(arrival());
    PrepareBlankDate(departure());
    for (QLineEdit* shown : {bruto(), iva(), total()}) {
        ShowStartOfText(shown);
    }
    SwallowEscapeKey();
    connect(guardar(), &QPushButton::clicked, this, &CModificarDlg::OnSave);
    connect(ui_->button2, &QPushButton::clicked, this, &CModificarDlg::reject);
    connect(reference(), &QLineEdit::textChanged, this, &CModificarDlg::OnTextChanged);
    connect(name(), &QLineEdit::textChanged, this, &CModificarDlg::OnTextChanged);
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
            reference()->setReadOnly(true);
            name()->setReadOnly(true);
        }
    }
    // After the fill, whose texts count as changes.
    guardar()->setEnabled(false);
    return true;
}

void CModificarDlg::ShowStay(const StoredStay& stay) {
    id()->setText(stay.Text(StayColumns::Id));
    reference()->setText(stay.Text(StayColumns::Ref));
    name()->setText(stay.Text(StayColumns::Nombre));
    ShowStoredDate(arrival(), stay.Text(StayColumns::Llegada));
    ShowStoredDate(departure(), stay.Text(StayColumns::Salida));
    persons()->setText(stay.Text(StayColumns::Pax));
    bruto()->setText(DisplayGroupedAmount(stay.Text(StayColumns::Bruto)));
    iva()->setText(DisplayGroupedAmount(stay.Text(StayColumns::Iva)));
    total()->setText(DisplayGroupedAmount(stay.Text(StayColumns::Total)));
}

void CModificarDlg::OnTextChanged() {
    guardar()->setEnabled(true);
}

void CModificarDlg::OnSave() {
    if (recordId_ && register_ != nullptr &&
        !register_->UpdateNames(*recordId_, reference()->text(), name()->text(),
                                StatementFailureBox(this))) {
        return;
    }
    guardar()->setEnabled(false);
    MoveFocusTo(ui_->button2);
}

void CModificarDlg::reject() {
    if (guardar()->isEnabled() &&
        Dialogs().ShowMessageBox(
            this, QStringLiteral("No se han guardado los cambios. ¿Salir sin guardar cambios?"),
            QStringLiteral("¿Guardar cambios?"), BoxStyle::YesNo) != BoxAnswer::Yes) {
        return;
    }
    PlatformDialog::reject();
}

QLineEdit* CModificarDlg::id() const {
    return ui_->edit1027;
}

QLineEdit* CModificarDlg::reference() const {
    return ui_->edit1025;
}

QLineEdit* CModificarDlg::name() const {
    return ui_->edit1026;
}

QLineEdit* CModificarDlg::persons() const {
    return ui_->edit1006;
}

DatePicker* CModificarDlg::arrival() const {
    return ui_->date1004;
}

DatePicker* CModificarDlg::departure() const {
    return ui_->date1005;
}

QLineEdit* CModificarDlg::bruto() const {
    return ui_->edit1007;
}

QLineEdit* CModificarDlg::iva() const {
    return ui_->edit1008;
}

QLineEdit* CModificarDlg::total() const {
    return ui_->edit1009;
}

QPushButton* CModificarDlg::guardar() const {
    return ui_->button1024;
}
