#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A fresh temporary directory that is also the process's working directory and the location of
// the per-user settings while it lives, so a test never touches the developer's register or
// settings. Restores both when destroyed.
class ScopedTestDirectory {
  public:
    ScopedTestDirectory();
    ~ScopedTestDirectory();
    ScopedTestDirectory(const ScopedTestDirectory&) = delete;
    ScopedTestDirectory& operator=(const ScopedTestDirectory&) = delete;

    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
    QString previousWorkingDirectory_;
};
