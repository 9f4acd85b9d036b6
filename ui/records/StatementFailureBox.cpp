#include "ui/records/StatementFailureBox.h"

#include "ui/platform/DialogOps.h"

FailureReporter StatementFailureBox(QWidget* owner) {
    return [owner](const QString& message) {
        Dialogs().ShowMessageBox(owner, message, QString(), BoxStyle::Warning);
    };
}
