#pragma once

#include <QFile>
#include <QString>

#include <filesystem>

// Files and folders that hold guests' names (the register, its copies, exports, printouts in
// PDF) are made readable by their owner only: on POSIX a file 0600 and a folder 0700, or less
// where the umask asks for less. On Windows they inherit the rights of the folder they are made
// in (the user's profile). Files and folders that already exist keep the mode they have.
//
// A file is always made new (O_CREAT|O_EXCL|O_NOFOLLOW; CREATE_NEW on Windows) and written
// through the descriptor that made it: never through a symbolic link somebody planted under
// its name, never into a file that was there before.

// Creates `path` as a new, empty file of its owner's only. False when anything is at the path
// already (a file, or a symbolic link even to nothing) or it cannot be made (a missing folder,
// no permission), with the reason in `failure` when given.
bool CreatePrivateFile(const QString& path, QString* failure = nullptr);

// Creates `path` as CreatePrivateFile does and opens `file` for writing on the descriptor that
// made it. False with the reason.
bool OpenNewPrivateFile(const QString& path, QFile& file, QString& failure);

// Makes the folder `path` of its owner's only; its parent must exist. False when it cannot be
// made (it exists already, a missing parent, no permission).
bool MakePrivateFolder(const QString& path);

// Who else may change the names in a folder that files are renamed in.
enum class FolderSharing {
    // The user's own: owned by the user and writable by nobody else (the folder of copies).
    OwnOnly,
    // Also a folder like /tmp, owned by the user or the system, where others may make files but
    // the sticky bit keeps them from renaming or removing the user's (files the clerk saves).
    StickyShared,
};

// Why files may not be made and renamed in `folder`, in Spanish, naming it as `what` names it
// ("la carpeta de copias"); empty when they may. On POSIX a folder of another user, or one that
// others may write to, is refused (where `sharing` allows no sticky one); on Windows only a
// folder that is missing or no folder.
QString FolderRefusal(const QString& folder, FolderSharing sharing, const QString& what);

// `path` as the standard library's file functions take it: UTF-16 on Windows, the system's
// encoding of file names elsewhere.
std::filesystem::path FileSystemPath(const QString& path);

// Whether a symbolic link is at `path` itself (to a file or to nothing). Never on Windows.
bool IsSymbolicLink(const QString& path);

// Readies the path of an SQLite database about to be opened for writing, so SQLite never makes
// the file itself (it would follow a link and make it readable by everyone): a symbolic link at
// the path is refused, with the reason in `failure`; a missing file is made as
// CreatePrivateFile makes it. When that fails for another reason the open that follows, made
// without SQLITE_OPEN_CREATE, gives SQLite's own reason.
bool PrepareDatabaseFile(const QString& path, QString& failure);

// Copies `source`, byte for byte, to the new file `target`, made as CreatePrivateFile makes it
// (QFile::copy would give it the source's mode). False with the reason in `failure`; nothing is
// left at `target` then.
bool CopyToPrivateFile(const QString& source, const QString& target, QString& failure);

// A file the user chose, written whole or not at all: what is written goes to a new private
// file with a temporary name in the chosen file's folder, which takes the chosen name only once
// written whole. The folder must be one nobody else can rename files in (FolderSharing::
// StickyShared). A file replaced gives the new one its mode; a symbolic link at the name is
// replaced, never followed. Destroyed before Commit, it removes the temporary file.
class WholeFileWriter {
  public:
    WholeFileWriter() = default;
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // Checks the folder and makes the temporary file, open in File(). False with the reason.
    bool Begin(const QString& path, QString& failure);
    // The temporary file, open for writing. It may be closed for a writer that takes a file
    // name (the PDF writer) to write TemporaryPath(): the folder is checked, so nobody else can
    // put anything under that name.
    QFile& File() { return file_; }
    const QString& TemporaryPath() const { return temporaryPath_; }
    // Syncs the temporary file to the disk and gives it the chosen name. False with the reason;
    // the temporary file is removed then and the chosen name is left as it was.
    bool Commit(QString& failure);
    // Gives up the file: the temporary one is removed, the chosen name left as it was.
    void Discard();

  private:
    QString finalPath_;
    QString temporaryPath_;
    QFile file_;
    int keptMode_ = -1; // the permission bits of the file replaced; -1 for none
};
