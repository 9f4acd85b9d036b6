/*
 * Creates files and folders that only their owner can read, and writes a file the user chose whole
 * or not at all. Each new file is made by OpenNewPrivateFile, which creates it exclusively and
 * without following a link, and CreatePrivateFile, CopyToPrivateFile and WholeFileWriter all build
 * on it. WholeFileWriter needs its calls in order: Begin checks the folder with FolderRefusal,
 * records the mode of the file being replaced and opens a randomly named temporary file beside it;
 * Commit flushes, syncs and renames that file over the chosen name; Discard, also run by Begin and
 * by the destructor, removes any temporary file left. Failures come back as Spanish text that
 * names the path with native separators.
 */
#include "register/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

#ifndef _WIN32
QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}
#endif

// Why `path` could not be made new: a link or a file already there, or the system's reason.
QString CreateFailure(const QString& path, const QString& reason) {
    // This runs only after creation has already failed. With O_EXCL and O_NOFOLLOW, a link at the
    // name makes the open fail, so the user is told about the link rather than given the system's
    // bare reason.
    if (IsSymbolicLink(path)) {
        return QStringLiteral("%1 es un enlace simbólico: no se escribe a través de él")
            .arg(Native(path));
    }
    return QStringLiteral("no se puede crear %1: %2").arg(Native(path), reason);
}

// Flushes the file's bytes to the disk, and on POSIX gives it `mode` when one is given.
bool SyncAndSetMode(const QString& path, int mode) {
#ifdef _WIN32
    Q_UNUSED(mode);
    QFile file(path);
    // Windows has no mode to set here. The file is reopened by name, and _commit flushes its
    // buffers to the disk.
    return file.open(QIODevice::ReadWrite) && _commit(file.handle()) == 0;
#else
    // O_NOFOLLOW refuses a link put at the name after the file was written, so the mode and the
    // sync never reach another file.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    // A negative mode means no file was replaced, so only the sync is done. fsync is evaluated
    // before `done`, and close before it in the return, so both always run and any one failure
    // makes the result false.
    bool done = mode < 0 || ::fchmod(descriptor, static_cast<mode_t>(mode)) == 0;
    done = ::fsync(descriptor) == 0 && done;
    return ::close(descriptor) == 0 && done;
#endif
}

} // namespace

// On POSIX the bytes come from QFile::encodeName, the same encoding the system calls in this file
// receive.
std::filesystem::path FileSystemPath(const QString& path) {
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

bool OpenNewPrivateFile(const QString& path, QFile& file, QString& failure) {
#ifdef _WIN32
    // NewOnly is CREATE_NEW: never a file that exists, and the new one inherits the folder's
    // rights.
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        failure = CreateFailure(path, file.errorString());
        return false;
    }
    return true;
#else
    // O_CREAT with O_EXCL fails on anything at the name, a dangling link included. S_IRUSR|S_IWUSR
    // asks for 0600 before the umask is applied.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(),
               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0) {
        failure = CreateFailure(path, SystemReason(errno));
        return false;
    }
    file.setFileName(path);
    // With AutoCloseHandle, QFile takes over the descriptor and closes it along with the file, so
    // every write goes through the descriptor that created the file.
    if (!file.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        // If QFile cannot adopt the descriptor, this code closes the descriptor itself and removes
        // the empty file it just made.
        failure = CreateFailure(path, file.errorString());
        ::close(descriptor);
        ::unlink(QFile::encodeName(path).constData());
        return false;
    }
    return true;
#endif
}

// On success the file is left closed and empty. The reason is written out only when the caller
// passed a place for it.
bool CreatePrivateFile(const QString& path, QString* failure) {
    QFile file;
    QString reason;
    if (!OpenNewPrivateFile(path, file, reason)) {
        if (failure != nullptr) {
            *failure = reason;
        }
        return false;
    }
    file.close();
    return true;
}

bool MakePrivateFolder(const QString& path) {
#ifdef _WIN32
    return QDir().mkdir(path);
#else
    // S_IRWXU asks for 0700. mkdir fails on anything already at the name, so an existing folder
    // keeps its mode.
    return ::mkdir(QFile::encodeName(path).constData(), S_IRWXU) == 0;
#endif
}

QString FolderRefusal(const QString& folder, FolderSharing sharing, const QString& what) {
    const QString named = QStringLiteral("%1 %2").arg(what, Native(folder));
#ifdef _WIN32
    Q_UNUSED(sharing);
    if (!QFileInfo(folder).isDir()) {
        return QStringLiteral("%1 no existe").arg(named);
    }
    return {};
#else
    // stat follows links, so a folder reached through a link is judged by the folder it points to.
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0) {
        return errno == ENOENT
                   ? QStringLiteral("%1 no existe").arg(named)
                   : QStringLiteral("no se puede usar %1: %2").arg(named, SystemReason(errno));
    }
    if (!S_ISDIR(info.st_mode)) {
        return QStringLiteral("%1 no es una carpeta").arg(named);
    }
    // The sticky bit counts only under StickyShared. Under OwnOnly, a sticky folder that others
    // can write to is still refused below.
    const bool sticky = sharing == FolderSharing::StickyShared && (info.st_mode & S_ISVTX) != 0;
    // Example: /tmp owned by uid 0 with mode 1777 passes both checks under StickyShared. Under
    // OwnOnly it fails here, unless the program itself runs as root.
    const bool ownerTrusted =
        info.st_uid == ::geteuid() || (sharing == FolderSharing::StickyShared && info.st_uid == 0);
    if (!ownerTrusted) {
        return QStringLiteral("%1 es de otro usuario: los datos de los huéspedes no se guardan "
                              "en ella")
            .arg(named);
    }
    // Write access for group or others is refused unless the sticky bit keeps those users from
    // renaming or removing the user's files.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !sticky) {
        return QStringLiteral("otros usuarios pueden escribir en %1: los datos de los huéspedes "
                              "no se guardan en ella (quíteles el permiso con chmod go-w o elija "
                              "otra carpeta)")
            .arg(named);
    }
    return {};
#endif
}

bool IsSymbolicLink(const QString& path) {
#ifdef _WIN32
    Q_UNUSED(path);
    return false;
#else
    struct stat info {};
    // lstat looks at the name itself, so a link to a missing target still counts as a link.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
#endif
}

bool PrepareDatabaseFile(const QString& path, QString& failure) {
    if (IsSymbolicLink(path)) {
        failure = QStringLiteral("%1 es un enlace simbólico: el registro no se abre a través de "
                                 "él (ponga la ruta del archivo mismo)")
                      .arg(Native(path));
        return false;
    }
    if (!QFileInfo::exists(path)) {
        // An empty file is an empty database to SQLite.
        QString ignored;
        // The reason is not kept. If creation fails for any reason but a link, true is still
        // returned, and the database open that follows meets the problem.
        CreatePrivateFile(path, &ignored);
        // A link put there since the check above is never followed: O_NOFOLLOW refused it.
        if (IsSymbolicLink(path)) {
            // An empty reason is enough here, since CreateFailure names the link whenever one is
            // present.
            failure = CreateFailure(path, {});
            return false;
        }
    }
    return true;
}

bool CopyToPrivateFile(const QString& source, const QString& target, QString& failure) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        failure = in.errorString();
        return false;
    }
    QFile out;
    if (!OpenNewPrivateFile(target, out, failure)) {
        return false;
    }
    bool copied = true;
    // Chunks of 1 << 20 bytes (1 MiB) keep memory use bounded whatever the size of the source.
    constexpr qint64 kChunk = 1 << 20;
    while (copied && !in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        // An empty chunk together with a read error counts as failure. A short write also fails,
        // and either one ends the loop.
        copied = !(chunk.isEmpty() && in.error() != QFileDevice::NoError) &&
                 out.write(chunk) == chunk.size();
    }
    copied = copied && out.flush();
    if (!copied) {
        // The writer's error is reported first. When the writer has none, the failure was on the
        // read side.
        failure = out.error() != QFileDevice::NoError ? out.errorString() : in.errorString();
        out.close();
        QFile::remove(target);
    }
    return copied;
}

WholeFileWriter::~WholeFileWriter() {
    Discard();
}

bool WholeFileWriter::Begin(const QString& path, QString& failure) {
    // Discarding first means a second Begin drops the temporary file of the first.
    Discard();
    const QFileInfo chosen(path);
    finalPath_ = chosen.absoluteFilePath();
    const QString folder = chosen.absolutePath();
    // Commit renames inside this folder, so the folder is checked before anything is created in
    // it.
    failure = FolderRefusal(folder, FolderSharing::StickyShared, QStringLiteral("la carpeta"));
    if (!failure.isEmpty()) {
        return false;
    }
    keptMode_ = -1;
    // A link to a folder is not refused here. Commit's rename replaces the link itself.
    if (chosen.isDir() && !chosen.isSymLink()) {
        failure = QStringLiteral("%1 es una carpeta").arg(Native(finalPath_));
        return false;
    }
#ifndef _WIN32
    struct stat info {};
    // lstat is used rather than stat, so a link at the name gives no mode, and the new file keeps
    // its private mode instead of the target's.
    if (::lstat(QFile::encodeName(finalPath_).constData(), &info) == 0 && S_ISREG(info.st_mode)) {
        // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits.
        keptMode_ = static_cast<int>(info.st_mode & 07777);
    }
#endif
    // A hidden name of its own beside the chosen one; one taken already is passed over.
    constexpr int kAttempts = 16;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Example: for report.pdf this gives ".report.pdf.0a1b2c3d.tmp", with the 32-bit random
        // number written as eight hex digits padded with zeros.
        const QString candidate = QDir(folder).filePath(
            QStringLiteral(".%1.%2.tmp")
                .arg(chosen.fileName())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        // Each taken name uses up one attempt, and after 16 attempts Begin gives up.
        if (QFileInfo::exists(candidate) || IsSymbolicLink(candidate)) {
            continue;
        }
        if (!OpenNewPrivateFile(candidate, file_, failure)) {
            return false;
        }
        temporaryPath_ = candidate;
        return true;
    }
    failure = QStringLiteral("no se puede crear un archivo temporal en %1").arg(Native(folder));
    return false;
}

bool WholeFileWriter::Commit(QString& failure) {
    // An empty temporary path means Begin failed or was never called, or the writer was already
    // committed or discarded.
    if (temporaryPath_.isEmpty()) {
        failure = QStringLiteral("no se puede escribir %1").arg(Native(finalPath_));
        return false;
    }
    // The file may already be closed by a writer that wrote TemporaryPath() by its name.
    if (file_.isOpen()) {
        const bool flushed = file_.flush();
        const QString reason = file_.errorString();
        file_.close();
        if (!flushed) {
            failure = reason;
            Discard();
            return false;
        }
    }
    // The sync happens before the rename, so the chosen name never points at bytes that have not
    // yet reached the disk.
    if (!SyncAndSetMode(temporaryPath_, keptMode_)) {
        failure = QStringLiteral("no se pudo terminar de escribir %1").arg(Native(finalPath_));
        Discard();
        return false;
    }
    // A rename replaces whatever has the name, a symbolic link included, without following it.
    std::error_code error;
    std::filesystem::rename(FileSystemPath(temporaryPath_), FileSystemPath(finalPath_), error);
    if (error) {
        failure = QString::fromStdString(error.message());
        Discard();
        return false;
    }
    // Clearing the path leaves a later Discard, such as the destructor's, with nothing to remove.
    temporaryPath_.clear();
    return true;
}

void WholeFileWriter::Discard() {
    // Closing a file that is not open does nothing, so Discard may run any number of times.
    file_.close();
    if (!temporaryPath_.isEmpty()) {
        QFile::remove(temporaryPath_);
        temporaryPath_.clear();
    }
}
