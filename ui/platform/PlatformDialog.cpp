/*
 * Gives the dialogs a fixed modal frame, runs OnInitDialog on first show and then focuses the
 * first Tab stop if it returns true, runs DoModal through the current dialog operations, and can
 * swallow Esc.
 */
#include "ui/platform/PlatformDialog.h"

#include "ui/platform/DialogControls.h"

#include <QKeyEvent>

namespace {

// The first control of the dialog's tab order that takes the focus with Tab.
QWidget* FirstTabStop(QDialog* dialog) {
    // Walks the focus chain once round back to the dialog, skipping controls of other windows,
    // hidden or disabled ones, and those not reached by Tab.
    for (QWidget* widget = dialog->nextInFocusChain(); widget != dialog;
         widget = widget->nextInFocusChain()) {
        if (widget->window() == dialog && widget->isVisibleTo(dialog) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            return widget;
        }
    }
    return nullptr;
}

} // namespace

PlatformDialog::PlatformDialog(QWidget* parent) : QDialog(parent) {
    // Modal frame: caption and close box, no help button, no resizing grip.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

DialogResult PlatformDialog::DoModal() {
    return Dialogs().DoModal(*this);
}

void PlatformDialog::setVisible(bool visible) {
    // Setup runs on the first show only, not each time the dialog is shown again.
    if (visible && !initialised_) {
        initialised_ = true;
        if (OnInitDialog()) {
            if (QWidget* first = FirstTabStop(this)) {
                MoveFocusTo(first);
            }
        }
    }
    QDialog::setVisible(visible);
}

bool PlatformDialog::OnInitDialog() {
    return true;
}

void PlatformDialog::keyPressEvent(QKeyEvent* event) {
    if (swallowEscape_ && event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
