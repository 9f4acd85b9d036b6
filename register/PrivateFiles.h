#pragma once

#include <QString>

// Files and folders that hold guests' names (the register, its copies, exports) are made
// readable by their owner only: on POSIX a file 0600 and a folder 0700, or less where the umask
// asks for less. On Windows they inherit the rights of the folder they are made in (the user's
// profile). Files and folders that already exist keep the mode they have.

// Creates `path` as a new, empty file of its owner's only. False when it exists already or
// cannot be made (a missing folder, no permission).
bool CreatePrivateFile(const QString& path);

// Makes the folder `path` of its owner's only; its parent must exist. False when it cannot be
// made (it exists already, a missing parent, no permission).
bool MakePrivateFolder(const QString& path);

// Copies `source`, byte for byte, to the new file `target`, made as CreatePrivateFile makes it
// (QFile::copy would give it the source's mode). False with the reason in `failure`; nothing is
// left at `target` then.
bool CopyToPrivateFile(const QString& source, const QString& target, QString& failure);
