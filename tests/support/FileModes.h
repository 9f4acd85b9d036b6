#pragma once

#include "tests/support/TempDir.h"

#include <QString>

#include <gtest/gtest.h>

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

// A temporary working directory under the usual umask, which lets every user read the files a
// program makes: for tests that what it writes there is its owner's only all the same.
class UsualUmaskTest : public ::testing::Test {
  protected:
    ScopedTestDirectory directory_;
    ScopedUmask umask_{022};
};
