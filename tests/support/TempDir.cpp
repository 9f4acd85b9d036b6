#include "tests/support/TempDir.h"

#include <QDir>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// On Windows the settings live in the registry whatever QSettings::setPath says: a test starts
// and ends with the organisation's branch empty, so no test sees another's settings (the
// Windows suite runs the tests that use settings one at a time).
void ClearRegistrySettings() {
#ifdef Q_OS_WIN
    QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\Tarvenix"), QSettings::NativeFormat)
        .remove(QString());
#endif
}

} // namespace

ScopedTestDirectory::ScopedTestDirectory() : previousWorkingDirectory_(QDir::currentPath()) {
    ClearRegistrySettings();
    EXPECT_TRUE(dir_.isValid());
    QDir::setCurrent(dir_.path());
    QDir(dir_.path()).mkpath("settings");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.filePath("settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.filePath("settings"));
}

ScopedTestDirectory::~ScopedTestDirectory() {
    QDir::setCurrent(previousWorkingDirectory_);
    ClearRegistrySettings();
}
