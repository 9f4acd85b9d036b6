#pragma once

#include <gtest/gtest.h>

// Skips, on Windows, a test of something Windows does not have or keeps elsewhere: the settings
// as a file of text, a print spooler that one program can be kept from, POSIX shells.
#ifdef _WIN32
#define SKIP_ON_WINDOWS(why) GTEST_SKIP() << "not on Windows: " << (why)
#else
#define SKIP_ON_WINDOWS(why) static_cast<void>(0)
#endif
