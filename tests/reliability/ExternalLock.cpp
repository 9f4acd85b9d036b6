/*
 * Drives the sqlite3 command-line shell as a separate process that keeps a transaction open on a
 * database file, so a test can hold a lock from outside its own process. The constructor starts
 * the shell, sends BEGIN and a SELECT whose answer marks the lock as held, and collects everything
 * the shell prints in output_. Release rolls back and quits. ReleaseAfter has the shell sleep and
 * then roll back by itself.
 */
#include "tests/reliability/ExternalLock.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

namespace {

const QString kShell = QStringLiteral("sqlite3");

} // namespace

std::optional<std::string> ExternalLock::Unavailable() {
    if (QStandardPaths::findExecutable(kShell).isEmpty()) {
        return "the sqlite3 shell is not installed (package sqlite3)";
    }
    return std::nullopt;
}

ExternalLock::ExternalLock(const QString& path, Kind kind) {
    // The shell's error text is read into output_ along with the marker, so a failure message can
    // show it.
    shell_.setProcessChannelMode(QProcess::MergedChannels);
    shell_.start(kShell, {QStringLiteral("-batch"), path});
    // On failure held_ stays false and output_ holds the reason.
    if (!shell_.waitForStarted(10000)) {
        output_ = shell_.errorString();
        return;
    }
    // The answer to the SELECT comes only once the lock is held.
    shell_.write(kind == Kind::Exclusive ? "BEGIN EXCLUSIVE;\n" : "BEGIN IMMEDIATE;\n");
    shell_.write("SELECT 'lock held';\n");
    const QDeadlineTimer deadline(10000);
    // The wait ends at the marker, after 10 s, or when the shell has exited.
    while (!output_.contains(QStringLiteral("lock held")) && !deadline.hasExpired() &&
           shell_.state() == QProcess::Running) {
        shell_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        output_ += QString::fromUtf8(shell_.readAll());
    }
    held_ = output_.contains(QStringLiteral("lock held"));
}

ExternalLock::~ExternalLock() {
    Release();
}

void ExternalLock::Release() {
    // The destructor calls this too, so after an explicit Release it does nothing.
    if (shell_.state() == QProcess::NotRunning) {
        return;
    }
    shell_.write("ROLLBACK;\n.quit\n");
    shell_.closeWriteChannel();
    // A shell that has not ended after 10 s is killed.
    if (!shell_.waitForFinished(10000)) {
        shell_.kill();
        shell_.waitForFinished();
    }
    output_ += QString::fromUtf8(shell_.readAll());
    held_ = false;
}

void ExternalLock::ReleaseAfter(std::chrono::milliseconds hold) {
    // For example, 1500 ms gives "1.500". Only the writing is waited for, not the rollback.
    const QString seconds = QString::number(static_cast<double>(hold.count()) / 1000.0, 'f', 3);
    shell_.write(QStringLiteral(".system sleep %1\nROLLBACK;\n").arg(seconds).toUtf8());
    shell_.waitForBytesWritten(10000);
}
