/*
 * Implements the disk faults. On Windows every constructor only records a reason, and nothing is
 * mounted or limited. Elsewhere, SmallDisk and ReadOnlyFolder first move the calling thread into a
 * private mount namespace, then mount a sized tmpfs or a read-only bind on the folder. They set
 * mounted_ only once a mount exists, so the destructor lazily unmounts just that. FileSizeLimit
 * lowers the soft RLIMIT_FSIZE and ignores SIGXFSZ, and its destructor puts both back. Each
 * failure reason is the step's name followed by the errno text.
 */
#include "tests/reliability/FileFaults.h"

#include <QDir>
#include <QFile>

#ifdef _WIN32

// Windows mounts no file systems for a test and limits no file's size: every fault says so.
namespace {

// One message for every fault, so each test skips with the same reason.
const std::string kNotOnWindows = "no mounts nor file-size limits for a test on Windows";

} // namespace

std::optional<std::string> EnterPrivateMountNamespace() {
    return kNotOnWindows;
}

SmallDisk::SmallDisk(const QString& folder, int) : folder_(folder), reason_(kNotOnWindows) {}
SmallDisk::~SmallDisk() = default;
// Nothing is mounted, so filling and freeing do nothing.
void SmallDisk::Fill() {}
void SmallDisk::Free() {}

ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : folder_(folder), reason_(kNotOnWindows) {}
ReadOnlyFolder::~ReadOnlyFolder() = default;

std::optional<std::string> FileSizeLimit::Unavailable() {
    return kNotOnWindows;
}
FileSizeLimit::FileSizeLimit(std::uint64_t) {}
FileSizeLimit::~FileSizeLimit() = default;

#else

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

std::string Failure(const char* what) {
    // Must run right after the failing call, before anything else can change errno.
    return std::string(what) + ": " + std::strerror(errno);
}

QByteArray Native(const QString& path) {
    // The path in the local 8-bit file-name encoding that the C mount and open calls expect.
    return QFile::encodeName(path);
}

} // namespace

std::optional<std::string> EnterPrivateMountNamespace() {
    // Without the right to create a mount namespace (usually root), the reason is returned and
    // nothing is changed.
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
    // The assignment yields a non-empty optional exactly when entering the namespace failed, and
    // the constructor then stops there.
    if ((reason_ = EnterPrivateMountNamespace())) {
        return;
    }
    // The user's own folder, as a stick mounted for the user is (a bare tmpfs is open to all).
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (mount("tasvel-small-disk", Native(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
              options.c_str()) != 0) {
        reason_ = Failure("mounting a tmpfs");
        return;
    }
    // Set only after success, so the destructor unmounts only a real mount.
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    if (mounted_) {
        // MNT_DETACH unmounts even while files under the folder are still open.
        umount2(Native(folder_).constData(), MNT_DETACH);
    }
}

void SmallDisk::Fill() {
    // O_APPEND makes a second Fill go on after the bytes already written.
    const int file =
        open(Native(folder_ + "/filler").constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // When the filler cannot be opened, the disk is simply left unfilled.
    if (file < 0) {
        return;
    }
    // Big pieces first, then single bytes for the last partial block.
    static const char zeros[4096] = {};
    // Each pass writes until a write comes back short or fails, so the 1-byte pass takes what a
    // 4096-byte write could not.
    for (const std::size_t piece : {sizeof zeros, std::size_t{1}}) {
        while (write(file, zeros, piece) == static_cast<ssize_t>(piece)) {
        }
    }
    close(file);
}

void SmallDisk::Free() {
    // Removing the filler gives its blocks back to the tmpfs.
    QFile::remove(folder_ + "/filler");
}

ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : folder_(folder) {
    if ((reason_ = EnterPrivateMountNamespace())) {
        return;
    }
    const QByteArray path = Native(folder);
    // A bind mount cannot be made read-only when it is first created, so the folder is bound on
    // itself and the bind is then remounted read-only.
    if (mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0) {
        reason_ = Failure("bind-mounting the folder on itself");
        return;
    }
    // Set before the remount, so the bind is still undone if the remount fails.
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

std::optional<std::string> FileSizeLimit::Unavailable() {
    // Here a limit can always be set.
    return std::nullopt;
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    previousSoft_ = previous.rlim_cur;
    previousHard_ = previous.rlim_max;
    // std::signal returns the old handler, which the destructor reinstates. With SIGXFSZ ignored,
    // a write past the limit fails instead of ending the process.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit: it can be raised again without privileges.
    const rlimit limited{static_cast<rlim_t>(bytes), previous.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit() {
    const rlimit previous{static_cast<rlim_t>(previousSoft_), static_cast<rlim_t>(previousHard_)};
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler_);
}

#endif
