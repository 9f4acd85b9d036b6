#include "tests/reliability/FileFaults.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

std::string Failure(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

} // namespace

std::optional<std::string> EnterPrivateMountNamespace() {
    if (unshare(CLONE_NEWNS) != 0) {
        return Failure("unshare(CLONE_NEWNS)");
    }
    // Mounts under a shared root would otherwise still reach the machine's namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return Failure("making / private");
    }
    return std::nullopt;
}

SmallDisk::SmallDisk(const QString& folder, int bytes) : folder_(folder) {
    QDir().mkpath(folder);
    if ((reason_ = EnterPrivateMountNamespace())) {
        return;
    }
    const std::string options = "size=" + std::to_string(bytes);
    if (mount("tasvel-small-disk", Native(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
              options.c_str()) != 0) {
        reason_ = Failure("mounting a tmpfs");
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    if (mounted_) {
        umount2(Native(folder_).constData(), MNT_DETACH);
    }
}

void SmallDisk::Fill() {
    const int file =
        open(Native(folder_ + "/filler").constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (file < 0) {
        return;
    }
    // Big pieces first, then single bytes for the last partial block.
    static const char zeros[4096] = {};
    for (const std::size_t piece : {sizeof zeros, std::size_t{1}}) {
        while (write(file, zeros, piece) == static_cast<ssize_t>(piece)) {
        }
    }
    close(file);
}

void SmallDisk::Free() {
    QFile::remove(folder_ + "/filler");
}

ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : folder_(folder) {
    if ((reason_ = EnterPrivateMountNamespace())) {
        return;
    }
    const QByteArray path = Native(folder);
    if (mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0) {
        reason_ = Failure("bind-mounting the folder on itself");
        return;
    }
    mounted_ = true;
    if (mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        reason_ = Failure("remounting the bind read-only");
    }
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (mounted_) {
        umount2(Native(folder_).constData(), MNT_DETACH);
    }
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit: it can be raised again without privileges.
    const rlimit limited{bytes, previous_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
}
