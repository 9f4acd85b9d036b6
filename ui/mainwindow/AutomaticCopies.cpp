#include "ui/mainwindow/AutomaticCopies.h"

#include "copies/CopyPruning.h"
#include "core/Clock.h"
#include "register/StayRegister.h"
#include "settings/SettingsStore.h"
#include "ui/platform/DialogOps.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QWidget>

namespace {

bool automaticCopies = true;

// A mebibyte of 4 KiB pages per turn of the event loop: a few milliseconds.
constexpr int kPagesPerStep = 256;
// Another program holding the register is waited for, a little at a time, up to ten seconds.
constexpr int kBusyRetryMs = 200;
constexpr int kBusyTries = 50;

const QString kFailureText = QStringLiteral("No se pudo hacer la copia de seguridad: %1");
const QString kFailureCaption = QStringLiteral("Copia de seguridad");

} // namespace

void SetAutomaticCopiesForTesting(bool enabled) {
    automaticCopies = enabled;
}

AutomaticCopies::AutomaticCopies(StayRegister& stays, QWidget* owner)
    : QObject(owner), stays_(stays), registerPath_(stays.LocalFilePath()), owner_(owner) {
    setObjectName(QStringLiteral("automaticCopies"));
    stepTimer_.setSingleShot(true);
    connect(&stepTimer_, &QTimer::timeout, this, &AutomaticCopies::CopySomePages);
}

AutomaticCopies::~AutomaticCopies() {
    writer_.reset();
    if (checker_ != nullptr) {
        checker_->disconnect(this);
        checker_->wait();
        delete checker_;
    }
}

QString AutomaticCopies::Folder() const {
    return CopiesFolder(registerPath_,
                        SettingsStore().GetProfileString(SettingsKey::CarpetaCopias));
}

void AutomaticCopies::StartDailyCopy() {
    if (automaticCopies) {
        QTimer::singleShot(0, this, &AutomaticCopies::BeginDailyCopy);
    }
}

void AutomaticCopies::BeginDailyCopy() {
    const QString folder = Folder();
    if (Busy() || QFileInfo::exists(DailyCopyPath(folder, registerPath_, Today()))) {
        return;
    }
    writer_ = std::make_unique<RegisterCopyWriter>(registerPath_, folder, Today());
    busyTries_ = 0;
    CopySomePages();
}

void AutomaticCopies::CopySomePages() {
    if (!writer_) {
        return;
    }
    switch (writer_->Step(kPagesPerStep)) {
    case RegisterCopyWriter::State::Copying:
        stepTimer_.start(0);
        return;
    case RegisterCopyWriter::State::Busy:
        if (++busyTries_ < kBusyTries) {
            stepTimer_.start(kBusyRetryMs);
            return;
        }
        writer_.reset();
        Warn(QStringLiteral("database is locked"));
        emit CopyEnded();
        return;
    case RegisterCopyWriter::State::Copied:
        CheckInBackground();
        return;
    case RegisterCopyWriter::State::Failed: {
        const QString failure = writer_->Failure();
        writer_.reset();
        Warn(failure);
        emit CopyEnded();
        return;
    }
    }
}

void AutomaticCopies::CheckInBackground() {
    // A register of a million stays takes seconds to check: not on the clerk's time.
    const WrittenCopy written = writer_->Written();
    writer_.reset();
    copyDay_ = Today();
    // Only the check runs in the thread; the pruning, a look at a folder's names and dates, is
    // done on return. Under Wine, local times read in a thread of its own (the files' dates)
    // kept the program from ending once its window had closed.
    checker_ = QThread::create([this, written] { checked_ = PlaceCopy(written); });
    connect(checker_, &QThread::finished, this, &AutomaticCopies::OnCheckEnded);
    checker_->start();
}

void AutomaticCopies::OnCheckEnded() {
    if (checker_ == nullptr) {
        return;
    }
    checker_->wait();
    delete checker_;
    checker_ = nullptr;
    if (checked_.made) {
        PruneCopies(QFileInfo(checked_.path).path(), registerPath_, copyDay_);
    } else {
        Warn(checked_.failure);
    }
    emit CopyEnded();
}

void AutomaticCopies::OnClosing() {
    if (!automaticCopies) {
        return;
    }
    stepTimer_.stop();
    bool dailyCopyPending = writer_ != nullptr;
    writer_.reset();
    if (checker_ != nullptr) {
        checker_->wait();
        OnCheckEnded();
        dailyCopyPending = !checked_.made;
    }
    if (!StaysChanged() && !dailyCopyPending) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The clerk waits for this one: its pages, trees and records are checked, not each index
    // entry against its stay, so it goes beside the day's copy rather than replace it.
    const CopyOutcome outcome =
        MakeRegisterCopy(registerPath_, Folder(), Today(), CopyCheck::Structure);
    QApplication::restoreOverrideCursor();
    if (!outcome.made) {
        Warn(outcome.failure);
    }
}

bool AutomaticCopies::StaysChanged() {
    return stays_.ChangesSinceOpening({}).value_or(0) > 0;
}

void AutomaticCopies::Warn(const QString& reason) {
    if (warnedOn_ == Today()) {
        return;
    }
    warnedOn_ = Today();
    Dialogs().ShowMessageBox(owner_, kFailureText.arg(reason), kFailureCaption, BoxStyle::Warning);
}
