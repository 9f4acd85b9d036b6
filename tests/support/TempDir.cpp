#include "tests/support/TempDir.h"

#include <QDir>
#include <QSettings>

#include <gtest/gtest.h>

ScopedTestDirectory::ScopedTestDirectory() : previousWorkingDirectory_(QDir::currentPath()) {
    EXPECT_TRUE(dir_.isValid());
    QDir::setCurrent(dir_.path());
    QDir(dir_.path()).mkpath("settings");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.filePath("settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.filePath("settings"));
}

ScopedTestDirectory::~ScopedTestDirectory() {
    QDir::setCurrent(previousWorkingDirectory_);
}
