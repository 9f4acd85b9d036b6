#include "ui/platform/DialogControls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

void MoveFocusTo(QWidget* control) {
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit()) {
        combo->lineEdit()->selectAll();
    }
}

void SetDefaultButton(QDialog* dialog, QPushButton* button) {
    Q_ASSERT(button->window() == dialog);
    Q_UNUSED(dialog);
    // A focused auto-default button already counts as default only for as long as it has the
    // focus; clearing it first makes it the dialog's own default.
    button->setDefault(false);
    button->setDefault(true);
}

void ShowStartOfText(QLineEdit* field) {
    QObject::connect(field, &QLineEdit::textChanged, field,
                     [field] { field->setCursorPosition(0); });
}

void SetCheck(QAbstractButton* box, int state) {
    box->setChecked(state != 0);
}

int GetCheck(const QAbstractButton* box) {
    return box->isChecked() ? 1 : 0;
}

void SetComboSelection(QComboBox* combo, int index) {
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

int ComboSelection(const QComboBox* combo) {
    const int current = combo->currentIndex();
    if (!combo->isEditable()) {
        return current;
    }
    const QString text = combo->currentText();
    if (current >= 0 && combo->itemText(current) == text) {
        return current;
    }
    return combo->findText(text, Qt::MatchFixedString);
}
