#include "ui/platform/DialogOps.h"

#include "ui/platform/RealDialogOps.h"

#include <QApplication>
#include <QDialog>

namespace {

DialogOps* currentOps = nullptr;

} // namespace

DialogOps& Dialogs() {
    static RealDialogOps realOps;
    return currentOps != nullptr ? *currentOps : realOps;
}

DialogOps* SetDialogOpsForTesting(DialogOps* ops) {
    DialogOps* previous = currentOps;
    currentOps = ops;
    return previous;
}

void AdoptActiveWindowAsOwner(QDialog& dialog) {
    if (dialog.parentWidget() != nullptr) {
        return;
    }
    // The innermost modal dialog running is the active one even while the window system has
    // not yet reactivated it after a nested dialog closed.
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == nullptr || owner == &dialog) {
        owner = QApplication::activeWindow();
    }
    if (owner != nullptr && owner != &dialog) {
        // Keeps the dialog a window of its own, shown over its owner.
        dialog.setParent(owner, dialog.windowFlags());
    }
}
