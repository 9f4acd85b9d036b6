/*
 * Turns each statement failure message into a warning box over owner, with an empty caption.
 */
#include "ui/StatementFailureBox.h"

#include "ui/DialogOps.h"

FailureReporter StatementFailureBox(QWidget* owner) {
    return [owner](const QString& message) {
        Dialogs().ShowMessageBox(owner, message, QString(), BoxStyle::Warning);
    };
}
