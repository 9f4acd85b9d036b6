#include "copies/RegisterRestore.h"

#include "copies/CopyConnection.h"
#include "copies/CopyOrigin.h"
#include "copies/CopyPruning.h"
#include "register/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <memory>
#include <optional>

namespace {

// How long the restore waits for another program to drop the copy's record from the register.
constexpr int kForgetWaitMs = 2000;

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The backup of the copy into the register, holding the register's lock from its first step.
class RestoreInto {
  public:
    RestoreInto(sqlite3* copy, const QString& registerPath, QString& failure) {
        register_ =
            OpenCopyConnection(registerPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, failure);
        if (register_) {
            backup_ = sqlite3_backup_init(register_.get(), "main", copy, "main");
            if (backup_ == nullptr) {
                failure = ConnectionError(register_.get());
            }
        }
    }
    ~RestoreInto() {
        if (backup_ != nullptr) {
            sqlite3_backup_finish(backup_); // unfinished: the register is left as it was
        }
    }
    RestoreInto(const RestoreInto&) = delete;
    RestoreInto& operator=(const RestoreInto&) = delete;

    bool Ready() const { return backup_ != nullptr; }

    // Takes the register's exclusive lock without copying anything yet; SQLite's result.
    int Lock() { return sqlite3_backup_step(backup_, 0); }

    // Copies every page and commits; nothing, or the reason it failed.
    std::optional<QString> CopyAll() {
        const int result = sqlite3_backup_step(backup_, -1);
        const int finished = sqlite3_backup_finish(backup_);
        backup_ = nullptr;
        if (result != SQLITE_DONE) {
            return QString::fromUtf8(sqlite3_errstr(result));
        }
        if (finished != SQLITE_OK) {
            return ConnectionError(register_.get());
        }
        // The copy's record of its register goes: the register is what it was. Should another
        // program take the register first, the record stays, unused by any program.
        sqlite3_busy_timeout(register_.get(), kForgetWaitMs);
        QString ignored;
        ForgetCopyOrigin(register_.get(), ignored);
        return std::nullopt;
    }

  private:
    CopyConnection register_;
    sqlite3_backup* backup_ = nullptr;
};

// Copies the register's bytes, as they are, into the folder of copies: written under a
// temporary name, readable by its owner only, and named once it is on the disk, the new name
// too. Its path, or nothing with the reason.
std::optional<QString> KeepRegister(const QString& registerPath, const QString& folder,
                                    const LocalDateTime& now, QString& failure) {
    if (!PrivateCopiesFolder(folder, failure)) {
        return std::nullopt;
    }
    const QString stem = CopyStem(registerPath);
    QString kept = QDir(folder).filePath(KeptRegisterName(stem, now));
    for (int n = 2; QFileInfo::exists(kept); ++n) {
        kept = QDir(folder).filePath(KeptRegisterName(stem, now, n));
    }
    const QString temporary =
        QStringLiteral("%1.%2.tmp").arg(kept, QString::number(QCoreApplication::applicationPid()));
    QFile::remove(temporary);
    QString ignored;
    if (!CopyToPrivateFile(registerPath, temporary, ignored) || !SyncFileToDisk(temporary) ||
        !QFile::rename(temporary, kept)) {
        QFile::remove(temporary);
        failure = QStringLiteral("no se pudo guardar el registro actual en %1").arg(Native(folder));
        return std::nullopt;
    }
    // Without this a power cut could lose the name, and the kept register with it.
    SyncFileToDisk(folder);
    return kept;
}

} // namespace

RestoreOutcome RestoreRegister(const QString& copyPath, const QString& registerPath,
                               const QString& copiesFolder, const LocalDateTime& now) {
    RestoreOutcome outcome;
    const QFileInfo copyFile(copyPath);
    if (!copyFile.isFile()) {
        outcome.failure = QStringLiteral("no existe la copia %1").arg(Native(copyPath));
        return outcome;
    }
    if (copyFile.canonicalFilePath() == QFileInfo(registerPath).canonicalFilePath()) {
        outcome.failure = QStringLiteral("la copia es el propio registro");
        return outcome;
    }
    QString failure;
    const CopyConnection copy = OpenCopyConnection(copyPath, SQLITE_OPEN_READONLY, failure);
    const std::optional<long long> stays =
        copy ? CheckedCopyStays(copy.get(), failure) : std::nullopt;
    if (!stays) {
        outcome.failure = QStringLiteral("la copia no es válida: %1").arg(failure);
        return outcome;
    }

    auto restore = std::make_unique<RestoreInto>(copy.get(), registerPath, failure);
    int locked = restore->Ready() ? restore->Lock() : SQLITE_ERROR;
    std::optional<QString> kept;
    if ((locked & 0xff) == SQLITE_NOTADB) {
        // No program can be using a file that is no database: keep it as it is, then empty it
        // so that SQLite takes it as a register to write into.
        restore.reset();
        if (!(kept = KeepRegister(registerPath, copiesFolder, now, failure)) ||
            !QFile::resize(registerPath, 0)) {
            outcome.failure =
                failure.isEmpty() ? QStringLiteral("no se puede vaciar el registro") : failure;
            return outcome;
        }
        restore = std::make_unique<RestoreInto>(copy.get(), registerPath, failure);
        locked = restore->Ready() ? restore->Lock() : SQLITE_ERROR;
    }
    if (locked != SQLITE_OK) {
        outcome.inUse = (locked & 0xff) == SQLITE_BUSY || (locked & 0xff) == SQLITE_LOCKED;
        outcome.failure = outcome.inUse
                              ? QStringLiteral("el registro está en uso por otro programa")
                          : failure.isEmpty() ? QString::fromUtf8(sqlite3_errstr(locked))
                                              : failure;
        return outcome;
    }
    // Under the lock the register cannot change any more: what is kept is what is replaced.
    if (!kept && QFileInfo(registerPath).size() > 0 &&
        !(kept = KeepRegister(registerPath, copiesFolder, now, failure))) {
        outcome.failure = failure;
        return outcome;
    }
    if (const std::optional<QString> copyFailure = restore->CopyAll()) {
        outcome.failure = *copyFailure;
        outcome.keptPath = kept.value_or(QString());
        return outcome;
    }
    outcome.restored = true;
    outcome.stays = *stays;
    outcome.keptPath = kept.value_or(QString());
    return outcome;
}
