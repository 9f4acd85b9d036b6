#include "ui/platform/DialogControls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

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

void FitComboToLongEntries(QComboBox* combo) {
    QAbstractItemView* list = combo->view();
    // The entries as the list draws them, its frame, and room for a scroll bar if it needs one.
    int width =
        list->sizeHintForColumn(0) + 2 * list->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    if (combo->count() > combo->maxVisibleItems()) {
        width += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    }
    list->setMinimumWidth(width);
    list->setTextElideMode(Qt::ElideRight);

    QLineEdit* edit = combo->lineEdit();
    if (edit == nullptr) {
        return;
    }
    // An entry put into the edit part, by the program or chosen by the user, shows from its
    // start; so does a whole text selected (on the focus, say), the cursor at its start.
    const auto showStart = [edit] {
        const int length = static_cast<int>(edit->text().size());
        if (!edit->hasSelectedText()) {
            edit->setCursorPosition(0);
        } else if (edit->selectionStart() == 0 && edit->selectionLength() == length &&
                   edit->cursorPosition() == length) {
            edit->setSelection(length, -length);
        }
    };
    QObject::connect(combo, &QComboBox::currentIndexChanged, edit, showStart);
    QObject::connect(combo, &QComboBox::activated, edit, showStart);
    QObject::connect(edit, &QLineEdit::selectionChanged, edit, [edit, showStart] {
        if (edit->hasSelectedText()) {
            showStart();
        }
    });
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
