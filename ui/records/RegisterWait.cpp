#include "ui/records/RegisterWait.h"

#include "ui/records/ClerkPrinting.h"

#include <QApplication>
#include <QCursor>
#include <QStatusBar>

namespace {

// The status bar above the owner; for a dialog made without an owner (the record editor),
// that of the program's window that has one.
QStatusBar* WaitBarFor(QWidget* owner) {
    if (QStatusBar* bar = StatusBarAbove(owner)) {
        return bar;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            if (auto* bar = window->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) {
                return bar;
            }
        }
    }
    return nullptr;
}

} // namespace

RegisterWait::RegisterWait(QWidget* owner) : bar_(WaitBarFor(owner)) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    if (bar_ != nullptr) {
        before_ = bar_->currentMessage();
        bar_->showMessage(kWaitingText);
        bar_->repaint();
    }
}

RegisterWait::~RegisterWait() {
    QGuiApplication::restoreOverrideCursor();
    if (bar_ != nullptr && bar_->currentMessage() == kWaitingText) {
        // A notice written meanwhile (a receipt not printed) stays.
        bar_->showMessage(before_);
        bar_->repaint();
    }
}
