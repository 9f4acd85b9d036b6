#pragma once

#include "copies/RegisterBackup.h"
#include "core/Dates.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class QThread;
class QWidget;
class StayRegister;

// The register's copies as the desktop program makes them, without anyone having to remember:
// the first time it starts each day (the register's copy of today is not in the folder yet), once
// its window is shown, a few pages at a time between the clerk's work, with the check in a thread
// of its own; and when it closes after stays were saved, corrected or deleted. A copy that cannot
// be made is said once a day ("No se pudo hacer la copia de seguridad: ...") and the work goes on.
class AutomaticCopies : public QObject {
    Q_OBJECT
  public:
    // Copies of the file `stays` has open (a local file); `owner` owns the warning box.
    AutomaticCopies(StayRegister& stays, QWidget* owner);
    ~AutomaticCopies() override;

    // Makes today's copy once the event loop runs, unless the folder of copies holds it.
    void StartDailyCopy();
    // The window is closing and the register is still open: a copy unless nothing changed and
    // today's copy is made. Blocks until it is done.
    void OnClosing();

    // A copy being written or checked.
    bool Busy() const { return writer_ != nullptr || checker_ != nullptr; }

  signals:
    // A copy made in the background has ended, made or not.
    void CopyEnded();

  private:
    QString Folder() const;
    void BeginDailyCopy();
    void CopySomePages();
    void CheckInBackground();
    void OnCheckEnded();
    bool StaysChanged();
    void Warn(const QString& reason);

    StayRegister& stays_;
    QString registerPath_;
    QWidget* owner_;
    QTimer stepTimer_;
    std::unique_ptr<RegisterCopyWriter> writer_;
    int busyTries_ = 0;
    QThread* checker_ = nullptr;
    CopyOutcome checked_;
    CalendarDate copyDay_{};
    std::optional<CalendarDate> warnedOn_;
};

// Tests of the main window that are not about copies turn them off (false), so the copies'
// warnings do not mix with theirs.
void SetAutomaticCopiesForTesting(bool enabled);
