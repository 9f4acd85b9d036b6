#pragma once

#include <QString>

#include <optional>

// The permission bits of files on POSIX, for tests of who may read what a program writes.

// The file's permission bits (0600, 0755, ...); nothing when it does not exist.
std::optional<unsigned> PermissionBits(const QString& path);

// Sets the process's umask while it lives, as a user's shell would have set it; restores the
// one before when destroyed.
class ScopedUmask {
  public:
    explicit ScopedUmask(unsigned mask);
    ~ScopedUmask();
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

  private:
    unsigned previous_;
};
