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

#include <functional>
#include <memory>
#include <optional>

namespace {

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The register, on a connection of its own that holds it for the whole restore.
class HeldRegister {
  public:
    HeldRegister(const QString& registerPath, QString& failure)
        : connection_(OpenCopyConnection(registerPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                         failure)) {}

    sqlite3* Connection() const { return connection_.get(); }

    // Takes the register's exclusive lock, without waiting, and keeps it until the connection
    // closes; SQLite's result, with its text in `failure`. In the write-ahead log's mode it is
    // refused while any other connection has the register open, and the log is then read by
    // this connection alone: what it reads is the whole register, stays still in the log
    // included, and on closing it writes the log into the file and removes it, so no log is
    // left to be read over the restored register.
    int Hold(QString& failure) {
        if (!connection_) {
            return SQLITE_CANTOPEN;
        }
        if (RunSql(connection_.get(), "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT",
                   failure)) {
            return SQLITE_OK;
        }
        const int result = sqlite3_extended_errcode(connection_.get());
        if (!sqlite3_get_autocommit(connection_.get())) {
            QString ignored;
            RunSql(connection_.get(), "ROLLBACK", ignored);
        }
        return result;
    }

    // Writes the copy open on `copy` into the register, every page in one transaction, and
    // drops the copy's record of its register: the register is what it was. Nothing, or the
    // reason it failed (the register left as it was).
    std::optional<QString> RestoreFrom(sqlite3* copy) {
        sqlite3_backup* backup = sqlite3_backup_init(connection_.get(), "main", copy, "main");
        if (backup == nullptr) {
            return ConnectionError(connection_.get());
        }
        const int result = sqlite3_backup_step(backup, -1);
        const int finished = sqlite3_backup_finish(backup);
        if (result != SQLITE_DONE) {
            return QString::fromUtf8(sqlite3_errstr(result));
        }
        if (finished != SQLITE_OK) {
            return ConnectionError(connection_.get());
        }
        QString ignored;
        ForgetCopyOrigin(connection_.get(), ignored);
        return std::nullopt;
    }

  private:
    CopyConnection connection_;
};

// Writes the register held on `held` into the new file `path` through SQLite, so that what is
// written is what SQLite reads as the register, write-ahead log included; the file is whole by
// itself (a register in the log's mode is kept in the mode of a single file). False when it
// fails.
bool WriteHeldRegister(sqlite3* held, const QString& path) {
    QString failure;
    const CopyConnection kept =
        OpenCopyConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, failure);
    if (!kept) {
        return false;
    }
    sqlite3_backup* backup = sqlite3_backup_init(kept.get(), "main", held, "main");
    if (backup == nullptr) {
        return false;
    }
    const int result = sqlite3_backup_step(backup, -1);
    if (sqlite3_backup_finish(backup) != SQLITE_OK || result != SQLITE_DONE) {
        return false;
    }
    // The first read takes up the mode the register's first page gave the file.
    return RunSql(kept.get(), "SELECT count(*) FROM sqlite_master; PRAGMA journal_mode=DELETE",
                  failure);
}

// Keeps the register in the folder of copies, as `write` writes it into the file it is given:
// written under a temporary name, readable by its owner only, and named once it is on the
// disk, the new name too. Its path, or nothing with the reason.
std::optional<QString> KeepRegister(const QString& registerPath, const QString& folder,
                                    const LocalDateTime& now,
                                    const std::function<bool(const QString&)>& write,
                                    QString& failure) {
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
    if (!write(temporary) || !SyncFileToDisk(temporary) || !QFile::rename(temporary, kept)) {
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

    auto held = std::make_unique<HeldRegister>(registerPath, failure);
    int locked = held->Hold(failure);
    std::optional<QString> kept;
    if ((locked & 0xff) == SQLITE_NOTADB) {
        // No program can be using a file that is no database: keep its bytes as they are, then
        // empty it so that SQLite takes it as a register to write into.
        held.reset();
        failure.clear();
        const auto copyBytes = [&registerPath](const QString& temporary) {
            QString ignored;
            return CopyToPrivateFile(registerPath, temporary, ignored);
        };
        if (!(kept = KeepRegister(registerPath, copiesFolder, now, copyBytes, failure)) ||
            !QFile::resize(registerPath, 0)) {
            outcome.failure =
                failure.isEmpty() ? QStringLiteral("no se puede vaciar el registro") : failure;
            return outcome;
        }
        held = std::make_unique<HeldRegister>(registerPath, failure);
        locked = held->Hold(failure);
    }
    if (locked != SQLITE_OK) {
        outcome.inUse = (locked & 0xff) == SQLITE_BUSY || (locked & 0xff) == SQLITE_LOCKED;
        outcome.failure = outcome.inUse
                              ? QStringLiteral("el registro está en uso por otro programa")
                          : failure.isEmpty() ? QString::fromUtf8(sqlite3_errstr(locked))
                                              : failure;
        return outcome;
    }
    // Held, the register cannot change any more: what is kept is what is replaced.
    const auto writeHeld = [&held](const QString& temporary) {
        return WriteHeldRegister(held->Connection(), temporary);
    };
    if (!kept && QFileInfo(registerPath).size() > 0 &&
        !(kept = KeepRegister(registerPath, copiesFolder, now, writeHeld, failure))) {
        outcome.failure = failure;
        return outcome;
    }
    outcome.keptPath = kept.value_or(QString());
    if (const std::optional<QString> copyFailure = held->RestoreFrom(copy.get())) {
        outcome.failure = *copyFailure;
        return outcome;
    }
    outcome.restored = true;
    outcome.stays = *stays;
    return outcome;
}
