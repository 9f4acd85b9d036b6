/*
 * Edits one stay's reference and name. OnInitDialog reads the stay whose id recordId_ holds and
 * fills every field through EditorRowFiller, and OnSave writes back only those two names. The save
 * button doubles as the unsaved-changes flag: editing either name enables it, and the end of
 * OnInitDialog or a finished OnSave disables it. While it is enabled, reject asks before
 * discarding. With no parsable id or no database_, nothing is read or written, yet OnSave still
 * disables the button as if it had saved.
 */
#include "ui/CModificarDlg.h"

#include "register/DisplayConversions.h"
#include "register/RecordId.h"
#include "register/RegisterDatabase.h"
#include "register/RegisterStatements.h"
#include "register/StoredDate.h"
#include "ui/DialogControls.h"
#include "ui/DialogUnits.h"
#include "ui/StatementFailureBox.h"

#include "ui_CModificarDlg.h"

#include <QRegularExpressionValidator>

namespace {

// Columns of SelectStay.
enum StayColumn { kId, kRef, kNombre, kLlegada, kSalida, kPax, kPrecio, kBruto, kIva, kTotal };

// A picker shows no date at its minimum: a stored date it cannot show leaves it blank rather
// than showing a date the record does not hold.
void PrepareBlankDate(DatePicker* picker) {
    // A single space is needed rather than an empty text, because Qt shows the special value text
    // at the minimum only when that text is not empty.
    picker->setSpecialValueText(QStringLiteral(" "));
}

void ShowStoredDate(DatePicker* picker, QStringView text) {
    const std::optional<QDate> date = ReadStoredDate(text);
    // The minimum itself is reserved for blank, so only dates after it and up to the maximum are
    // shown. Any other date, or a text that reads as no date, leaves the picker blank.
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
    // The field filled from the pax column accepts only digits, and the pattern also lets it be
    // empty.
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
    // Without a parsable id or a database nothing is read, and the fields stay empty but remain
    // editable.
    const std::optional<RecordId> id = ParseRecordId(recordId_);
    if (id && database_ != nullptr &&
        !database_->Execute(SelectStay(*id), EditorRowFiller(*this), StatementFailureBox(this))) {
        // The stay could not be read, so its fields are empty: a save from here would blank
        // the stored reference and name. The clerk closes the editor and opens it again.
        ui_->edit1025->setReadOnly(true);
        ui_->edit1026->setReadOnly(true);
    }
    // After the fill, whose texts count as changes.
    ui_->button1024->setEnabled(false);
    return true;
}

RowHandler EditorRowFiller(CModificarDlg& editor) {
    return [&editor](const RegisterRow& row) {
        // Each call overwrites every field, so when a second row arrives it replaces the first.
        // The lambda holds the editor by reference and must not run after the editor is gone.
        Ui::CModificarDlg& ui = *editor.ui_;
        // A row with fewer columns than asked for yields empty texts instead of reading past its
        // end.
        const auto text = [&row](int column) {
            return column < row.columnCount() ? row.text(column) : QString();
        };
        ui.edit1027->setText(text(kId));
        // These setText calls raise textChanged on the two name edits, which enables the save
        // button. OnInitDialog disables it again once the fill is over.
        ui.edit1025->setText(text(kRef));
        ui.edit1026->setText(text(kNombre));
        ShowStoredDate(ui.date1004, text(kLlegada));
        ShowStoredDate(ui.date1005, text(kSalida));
        ui.edit1006->setText(text(kPax));
        // Columns 7 to 9 (bruto, IVA, total) are shown with grouping, and they are never written
        // back by OnSave.
        ui.edit1007->setText(DisplayGroupedAmount(text(kBruto)));
        ui.edit1008->setText(DisplayGroupedAmount(text(kIva)));
        ui.edit1009->setText(DisplayGroupedAmount(text(kTotal)));
    };
}

void CModificarDlg::OnTextChanged() {
    // Any edit counts as a change, even one that restores the stored text.
    ui_->button1024->setEnabled(true);
}

void CModificarDlg::OnSave() {
    const std::optional<RecordId> id = ParseRecordId(recordId_);
    // When the update fails, the button stays enabled. The clerk can then try again, and reject
    // still asks before closing.
    if (id && database_ != nullptr &&
        !database_->Execute(UpdateStayNames(ui_->edit1025->text(), ui_->edit1026->text(), *id), {},
                            StatementFailureBox(this))) {
        return;
    }
    ui_->button1024->setEnabled(false);
    // The save button has just been disabled and can no longer hold the focus, so it goes to the
    // close button.
    MoveFocusTo(ui_->button2);
}

void CModificarDlg::reject() {
    // With no pending change the editor closes at once. Otherwise only a Yes answer closes it, and
    // any other answer keeps it open with its edits.
    if (ui_->button1024->isEnabled() &&
        Dialogs().ShowMessageBox(
            this, QStringLiteral("No se han guardado los cambios. ¿Salir sin guardar cambios?"),
            QStringLiteral("¿Guardar cambios?"), BoxStyle::YesNo) != BoxAnswer::Yes) {
        return;
    }
    PlatformDialog::reject();
}
