/*
 * POSIX helpers: one reads a file's permission bits through stat, the other sets the process umask
 * for a scope and restores it.
 */
#include "tests/support/FileModes.h"

#include <QFile>

#include <sys/stat.h>

std::optional<unsigned> PermissionBits(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return std::nullopt;
    }
    // 07777 keeps the permission bits plus setuid, setgid and sticky, and drops the file-type
    // bits.
    return static_cast<unsigned>(status.st_mode & 07777);
}

// umask returns the mask it replaces, which the destructor puts back.
ScopedUmask::ScopedUmask(unsigned mask) : previous_(::umask(static_cast<mode_t>(mask))) {}

ScopedUmask::~ScopedUmask() {
    ::umask(static_cast<mode_t>(previous_));
}
