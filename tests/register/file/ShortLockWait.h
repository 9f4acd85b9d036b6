#pragma once

#include "register/file/RegisterDatabase.h"

#include <chrono>

// Connections opened while it lives give up on another program's lock after a moment instead
// of RegisterDatabase::kLockWait: for tests that hold a lock on purpose to see statements fail.
class ShortLockWait {
  public:
    explicit ShortLockWait(std::chrono::milliseconds wait = std::chrono::milliseconds(100)) {
        RegisterDatabase::SetLockWaitForTesting(wait);
    }
    ~ShortLockWait() { RegisterDatabase::SetLockWaitForTesting(RegisterDatabase::kLockWait); }
    ShortLockWait(const ShortLockWait&) = delete;
    ShortLockWait& operator=(const ShortLockWait&) = delete;
};
