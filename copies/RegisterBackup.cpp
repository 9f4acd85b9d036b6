#include "copies/RegisterBackup.h"

#include "copies/CopyPruning.h"
#include "register/PrivateFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <unistd.h>
#endif

namespace {

// How long a whole copy waits for another program that holds the register.
constexpr int kBusyWaits = 20;
constexpr int kBusyWaitMs = 100;

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

bool IsBusy(int result) {
    const int primary = result & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The temporary name of a copy being written: never a copy's name, and this process's own.
QString TemporaryName(const QString& finalPath) {
    return QStringLiteral("%1.%2.tmp")
        .arg(finalPath, QString::number(QCoreApplication::applicationPid()));
}

// What a file named `name` is to the register whose copies are named after `stem`: one of its
// copies (by name), or nothing.
std::optional<CopyName> OwnCopyName(const QString& name, const QString& stem) {
    std::optional<CopyName> copy = ParseCopyName(name);
    if (copy && !SameStem(copy->stem, stem)) {
        copy.reset();
    }
    return copy;
}

// Whether `name` is the temporary file of one of the register's copies (or of a register kept
// before a restore): "<copy's name>.<process id>.tmp".
bool IsOwnTemporaryFile(const QString& name, const QString& stem) {
    static const QRegularExpression temporary(QStringLiteral("^(.+)\\.\\d+\\.tmp$"));
    const QRegularExpressionMatch match = temporary.match(name);
    return match.hasMatch() && OwnCopyName(match.captured(1), stem).has_value();
}

enum class Naming { Named, Taken, Failed };

// Gives the file `from` the name `to` unless a file has that name already, in one step where
// the file system allows it, so that a copy placed meanwhile by another program is never
// replaced.
Naming NameUnlessTaken(const QString& from, const QString& to) {
#ifdef _WIN32
    // Without MOVEFILE_REPLACE_EXISTING the move fails when `to` exists.
    if (MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(from).utf16()),
                    reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(to).utf16()),
                    MOVEFILE_WRITE_THROUGH)) {
        return Naming::Named;
    }
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? Naming::Taken
                                                                       : Naming::Failed;
#else
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return Naming::Named;
    }
    if (errno == EEXIST) {
        return Naming::Taken;
    }
    // A file system without hard links (a FAT stick): a look, then the rename.
    const QFileInfo existing(to);
    if (existing.exists() || existing.isSymLink()) {
        return Naming::Taken;
    }
    return ::rename(source.constData(), target.constData()) == 0 ? Naming::Named : Naming::Failed;
#endif
}

// Restarts of a copy taken a few pages at a time before the rest is taken in one step, which
// holds the register for a moment but ends.
constexpr int kRestartsBeforeWholeStep = 3;

} // namespace

QString CopiesFolder(const QString& registerPath, const QString& configured) {
    const QDir registerFolder = QFileInfo(registerPath).absoluteDir();
    if (configured.trimmed().isEmpty()) {
        return QDir::cleanPath(registerFolder.filePath(QStringLiteral("copias")));
    }
    return QDir::cleanPath(registerFolder.absoluteFilePath(configured));
}

QString DailyCopyPath(const QString& folder, const QString& registerPath, CalendarDate date) {
    return QDir(folder).filePath(DailyCopyName(CopyStem(registerPath), date));
}

RegisterCopyWriter::RegisterCopyWriter(const QString& registerPath, const QString& folder,
                                       CalendarDate date)
    : origin_{QFileInfo(registerPath).fileName(), date} {
    written_.finalPath = DailyCopyPath(folder, registerPath, date);
    written_.closingPath = QDir(folder).filePath(ClosingCopyName(CopyStem(registerPath), date));
    written_.temporaryPath = TemporaryName(written_.finalPath);
    if (!QFileInfo(registerPath).isFile()) {
        Fail(QStringLiteral("no existe el registro %1").arg(Native(registerPath)));
        return;
    }
    // Only the folder itself is made: a folder on a stick that is not plugged in stays missing.
    QString refusal;
    if (!PrivateCopiesFolder(folder, refusal)) {
        Fail(refusal);
        return;
    }
    QString failure;
    register_ = OpenCopyConnection(registerPath, SQLITE_OPEN_READWRITE, failure);
    if (!register_) {
        Fail(failure);
        return;
    }
    QFile::remove(written_.temporaryPath);
    copy_ = OpenCopyConnection(written_.temporaryPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                               failure);
    // The copy needs no journal nor syncing of its own while it is written: until it is checked
    // and synced as a whole it is only a temporary file.
    if (!copy_ ||
        !RunSql(copy_.get(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", failure)) {
        Fail(QStringLiteral("%1 (%2)").arg(failure, Native(folder)));
        return;
    }
    backup_ = sqlite3_backup_init(copy_.get(), "main", register_.get(), "main");
    if (backup_ == nullptr) {
        Fail(ConnectionError(copy_.get()));
    }
}

RegisterCopyWriter::~RegisterCopyWriter() {
    Release();
    if (state_ != State::Copied) {
        QFile::remove(written_.temporaryPath);
    }
}

RegisterCopyWriter::State RegisterCopyWriter::Step(int pages) {
    if (state_ != State::Copying && state_ != State::Busy) {
        return state_;
    }
    if (restarts_ >= kRestartsBeforeWholeStep) {
        pages = -1;
    }
    if (pages > 0 && sqlite3_backup_pagecount(backup_) == 0) {
        // A step of no pages learns how many there are.
        const int sized = sqlite3_backup_step(backup_, 0);
        if (IsBusy(sized)) {
            return state_ = State::Busy;
        }
        if (sized != SQLITE_OK && sized != SQLITE_DONE) {
            return Fail(QString::fromUtf8(sqlite3_errstr(sized)));
        }
    }
    // The stays are counted in the same read of the register as the last pages are copied, so
    // the copy can be held against them.
    const bool mayBeLast = pages < 0 || sqlite3_backup_remaining(backup_) <= pages;
    std::optional<long long> stays;
    if (mayBeLast) {
        QString failure;
        if (!RunSql(register_.get(), "BEGIN", failure)) {
            return Fail(failure);
        }
        stays = CountStays(register_.get(), failure);
        if (!stays) {
            const int error = sqlite3_errcode(register_.get());
            RunSql(register_.get(), "ROLLBACK", failure);
            return IsBusy(error) ? (state_ = State::Busy) : Fail(failure);
        }
    }
    const int result = sqlite3_backup_step(backup_, pages);
    if (mayBeLast) {
        QString ignored;
        RunSql(register_.get(), "COMMIT", ignored);
    }
    if (result == SQLITE_OK) {
        const int remaining = sqlite3_backup_remaining(backup_);
        if (remaining_ >= 0 && remaining > remaining_) {
            ++restarts_;
        }
        remaining_ = remaining;
        return state_ = State::Copying;
    }
    if (IsBusy(result)) {
        return state_ = State::Busy;
    }
    if (result != SQLITE_DONE) {
        return Fail(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(sqlite3_errstr(result)),
                                                  Native(QFileInfo(written_.finalPath).path())));
    }
    if (!stays) {
        QString failure;
        if (!(stays = CountStays(register_.get(), failure))) {
            return Fail(failure);
        }
    }
    const int finished = sqlite3_backup_finish(backup_);
    backup_ = nullptr;
    if (finished != SQLITE_OK) {
        return Fail(ConnectionError(copy_.get()));
    }
    QString failure;
    if (!WriteCopyOrigin(copy_.get(), origin_, failure)) {
        return Fail(
            QStringLiteral("%1 (%2)").arg(failure, Native(QFileInfo(written_.finalPath).path())));
    }
    written_.stays = *stays;
    Release();
    return state_ = State::Copied;
}

RegisterCopyWriter::State RegisterCopyWriter::Fail(const QString& reason) {
    failure_ = reason;
    Release();
    QFile::remove(written_.temporaryPath);
    return state_ = State::Failed;
}

void RegisterCopyWriter::Release() {
    if (backup_ != nullptr) {
        sqlite3_backup_finish(backup_);
        backup_ = nullptr;
    }
    copy_.reset();
    register_.reset();
}

CopyOutcome PlaceCopy(const WrittenCopy& written, CopyCheck check) {
    CopyOutcome outcome;
    const auto fail = [&](const QString& reason) {
        QFile::remove(written.temporaryPath);
        outcome.failure = reason;
        return outcome;
    };
    // The copy is checked on a connection closed before the file may be removed: Windows
    // removes no file that is open.
    QString failure;
    bool opened = false;
    std::optional<long long> stays;
    {
        const CopyConnection copy =
            OpenCopyConnection(written.temporaryPath, SQLITE_OPEN_READONLY, failure);
        opened = static_cast<bool>(copy);
        if (opened) {
            stays = CheckedCopyStays(copy.get(), failure, check);
        }
    }
    if (!opened) {
        return fail(failure);
    }
    if (!stays) {
        return fail(QStringLiteral("la copia no pasó la comprobación: %1").arg(failure));
    }
    if (*stays != written.stays) {
        return fail(QStringLiteral("la copia tiene %1 estancias y el registro tenía %2")
                        .arg(*stays)
                        .arg(written.stays));
    }
    if (!SyncFileToDisk(written.temporaryPath)) {
        return fail(QStringLiteral("no se pudo terminar de escribir la copia en %1")
                        .arg(Native(QFileInfo(written.finalPath).path())));
    }
    QString placed = written.finalPath;
    Naming naming = Naming::Taken;
    if (check == CopyCheck::Structure) {
        naming = NameUnlessTaken(written.temporaryPath, placed);
        if (naming == Naming::Failed) {
            return fail(QStringLiteral("no se pudo dar su nombre a la copia en %1")
                            .arg(Native(QFileInfo(placed).path())));
        }
        if (naming == Naming::Taken) {
            placed = written.closingPath;
        }
    }
    if (naming == Naming::Taken) {
        std::error_code error;
        std::filesystem::rename(FileSystemPath(written.temporaryPath), FileSystemPath(placed),
                                error);
        if (error) {
            return fail(QString::fromStdString(error.message()));
        }
    }
    // The new name itself reaches the disk too (where the platform allows syncing a folder).
    SyncFileToDisk(QFileInfo(placed).path());
    outcome.made = true;
    outcome.path = placed;
    outcome.stays = written.stays;
    return outcome;
}

void PruneCopies(const QString& folder, const QString& registerPath, CalendarDate today) {
    QDir dir(folder);
    const QString stem = CopyStem(registerPath);
    const QStringList names = dir.entryList(QDir::Files);
    std::vector<CalendarDate> dates;
    for (const QString& name : names) {
        if (const auto copy = OwnCopyName(name, stem); copy && copy->daily) {
            dates.push_back(copy->date);
        }
    }
    const std::set<CalendarDate> kept = CopiesToKeep(dates, today);
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    for (const QString& name : names) {
        const auto copy = OwnCopyName(name, stem);
        const bool prunedCopy = copy && copy->daily && !kept.contains(copy->date);
        // A copy being written now is younger than a day; older ones were interrupted.
        const bool leftover =
            IsOwnTemporaryFile(name, stem) && QFileInfo(dir.filePath(name)).lastModified() < dayAgo;
        if (prunedCopy || leftover) {
            dir.remove(name);
        }
    }
}

CopyOutcome MakeRegisterCopy(const QString& registerPath, const QString& folder, CalendarDate today,
                             CopyCheck check) {
    RegisterCopyWriter writer(registerPath, folder, today);
    for (int waits = 0; writer.Step(-1) == RegisterCopyWriter::State::Busy && waits < kBusyWaits;
         ++waits) {
        QThread::msleep(kBusyWaitMs);
    }
    switch (writer.Current()) {
    case RegisterCopyWriter::State::Copied:
        break;
    case RegisterCopyWriter::State::Failed:
        return {false, {}, 0, writer.Failure()};
    default:
        return {false, {}, 0, QString::fromUtf8(sqlite3_errstr(SQLITE_BUSY))};
    }
    CopyOutcome outcome = PlaceCopy(writer.Written(), check);
    if (outcome.made) {
        PruneCopies(folder, registerPath, today);
    }
    return outcome;
}

std::vector<CopyEntry> ListCopies(const QString& folder, const QString& registerPath) {
    std::vector<CopyEntry> copies;
    const QDir dir(folder);
    const QString stem = CopyStem(registerPath);
    const QString registerFile = QFileInfo(registerPath).canonicalFilePath();
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        CopyEntry entry;
        entry.path = dir.filePath(name);
        if (const std::optional<CopyName> copy = ParseCopyName(name)) {
            // The name says whose copy it is: a register kept before a restore is the
            // register's bytes as they were, and records nothing of its own.
            if (!SameStem(copy->stem, stem)) {
                continue;
            }
            entry.date = copy->date;
        } else if (name.endsWith(QLatin1String(".nxd"), Qt::CaseInsensitive) &&
                   QFileInfo(entry.path).canonicalFilePath() != registerFile) {
            // Any other name: a copy renamed by hand is known by what it records.
            const std::optional<CopyOrigin> origin = ReadCopyOrigin(entry.path);
            if (!origin || !SameStem(CopyStem(origin->registerName), stem)) {
                continue;
            }
            entry.date = origin->date;
        } else {
            continue;
        }
        entry.bytes = QFileInfo(entry.path).size();
        if (const CopyConnection copy =
                OpenCopyConnection(entry.path, SQLITE_OPEN_READONLY, entry.failure)) {
            entry.stays = CountStays(copy.get(), entry.failure);
        }
        copies.push_back(entry);
    }
    std::stable_sort(copies.begin(), copies.end(),
                     [](const CopyEntry& a, const CopyEntry& b) { return a.date < b.date; });
    return copies;
}
