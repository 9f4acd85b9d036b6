#pragma once

#include <QPointer>
#include <QString>

class QStatusBar;
class QWidget;

// Held around a register operation, which runs on the window's thread: until the operation
// ends the window answers nothing, and a register on a server, or a file another desk holds
// locked, can keep it waiting for seconds. Meanwhile the wait cursor shows, and the status bar
// of the owner's window (or of the window beneath a dialog) says kWaitingText; both are put
// on the screen before the operation begins, since nothing is painted while it runs, and are
// as they were again when it ends. A box telling of a failure meanwhile has the usual cursor
// (StatementFailureBox).
class RegisterWait {
  public:
    static inline const QString kWaitingText = QStringLiteral("Esperando al registro…");

    explicit RegisterWait(QWidget* owner);
    ~RegisterWait();
    RegisterWait(const RegisterWait&) = delete;
    RegisterWait& operator=(const RegisterWait&) = delete;

  private:
    QPointer<QStatusBar> bar_;
    QString before_;
};
