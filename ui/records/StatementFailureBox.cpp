#include "ui/records/StatementFailureBox.h"

#include "ui/platform/DialogOps.h"

#include <QCursor>
#include <QGuiApplication>

FailureReporter StatementFailureBox(QWidget* owner) {
    return [owner](const QString& message) {
        // Told while the register is waited for (RegisterWait): the box is no wait.
        const bool waiting = QGuiApplication::overrideCursor() != nullptr;
        if (waiting) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        }
        Dialogs().ShowMessageBox(owner, message, QString(), BoxStyle::Warning);
        if (waiting) {
            QGuiApplication::restoreOverrideCursor();
        }
    };
}
