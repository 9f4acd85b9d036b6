#include "tests/reliability/RegisterFaults.h"

#include "tests/reliability/ExternalLock.h"
#include "tests/reliability/FileFaults.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

const QString kRegisterFile = QStringLiteral("datos.nxd");

// Copies the register into `folder` and works there from now on.
void MoveRegisterTo(const QString& folder) {
    ASSERT_TRUE(QFile::copy(kRegisterFile, folder + "/" + kRegisterFile));
    ASSERT_TRUE(QDir::setCurrent(folder));
}

// Another program in a transaction on the file.
class LockedByAnotherProgram : public RegisterFault {
  public:
    explicit LockedByAnotherProgram(ExternalLock::Kind kind) : kind_(kind) {}
    std::optional<std::string> Prepare(const QString&) override {
        return ExternalLock::Unavailable();
    }
    void Engage() override {
        lock_ = std::make_unique<ExternalLock>(kRegisterFile, kind_);
        ASSERT_TRUE(lock_->Held()) << lock_->Output().toStdString();
    }
    void Release() override { lock_.reset(); }
    QString Message() const override { return "database is locked"; }
    bool BlocksReading() const override { return kind_ == ExternalLock::Kind::Exclusive; }

  private:
    ExternalLock::Kind kind_;
    std::unique_ptr<ExternalLock> lock_;
};

// The register on a small disk that fills up.
class DiskFull : public RegisterFault {
  public:
    std::optional<std::string> Prepare(const QString& directory) override {
        const QString folder = directory + "/disk";
        disk_ = std::make_unique<SmallDisk>(folder, 256 * 1024);
        if (disk_->Reason()) {
            return "no small file system can be mounted here (" + *disk_->Reason() + ")";
        }
        MoveRegisterTo(folder);
        return std::nullopt;
    }
    void Engage() override { disk_->Fill(); }
    void Release() override { disk_->Free(); }
    QString Message() const override { return "database or disk is full"; }

  private:
    std::unique_ptr<SmallDisk> disk_;
};

// No file may grow past a few bytes (a quota, ulimit -f).
class FileSizeLimited : public RegisterFault {
  public:
    std::optional<std::string> Prepare(const QString&) override {
        return FileSizeLimit::Unavailable();
    }
    void Engage() override { limit_ = std::make_unique<FileSizeLimit>(1024); }
    void Release() override { limit_.reset(); }
    // The kernel answers EFBIG, not ENOSPC, so SQLite calls it an I/O error.
    QString Message() const override { return "disk I/O error"; }

  private:
    std::unique_ptr<FileSizeLimit> limit_;
};

// The register on a read-only file system (a write-protected stick, a read-only share) or
// without write permission, from the start: SQLite opens it for reading only, so writes fail
// until the file is opened again.
class ReadOnlyFileSystem : public RegisterFault {
  public:
    std::optional<std::string> Prepare(const QString& directory) override {
        const QString folder = directory + "/readonly";
        QDir().mkpath(folder);
        MoveRegisterTo(folder);
        readOnly_ = std::make_unique<ReadOnlyFolder>(folder);
        if (!readOnly_->Reason()) {
            // Into the folder again, now through the read-only mount.
            EXPECT_TRUE(QDir::setCurrent(folder));
            return std::nullopt;
        }
        // Without mount rights, file permissions do the same for anyone but root (on
        // Windows, the file's read-only attribute).
#ifndef _WIN32
        if (geteuid() == 0) {
            return "no read-only bind mount can be made here (" + *readOnly_->Reason() +
                   ") and root ignores file permissions";
        }
#endif
        QFile::setPermissions(kRegisterFile,
                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // Wine run by root keeps Windows' read-only attribute only as Unix permissions, which
        // root passes: the file then still opens for writing.
        if (QFile probe(kRegisterFile); probe.open(QIODevice::ReadWrite)) {
            return std::string("the read-only file opens for writing here (root under Wine)");
        }
        return std::nullopt;
    }
    void Engage() override {}
    void Release() override {}
    QString Message() const override { return "attempt to write a readonly database"; }
    bool RetrySucceeds() const override { return false; }

  private:
    std::unique_ptr<ReadOnlyFolder> readOnly_;
};

} // namespace

const std::vector<RegisterFaultCase>& RegisterFaultCases() {
    static const std::vector<RegisterFaultCase> cases{
        {"AnotherProgramWriting",
         [] { return std::make_unique<LockedByAnotherProgram>(ExternalLock::Kind::Write); }},
        {"AnotherProgramExclusive",
         [] { return std::make_unique<LockedByAnotherProgram>(ExternalLock::Kind::Exclusive); }},
        {"DiskFull", [] { return std::make_unique<DiskFull>(); }},
        {"FileSizeLimit", [] { return std::make_unique<FileSizeLimited>(); }},
        {"ReadOnlyFileSystem", [] { return std::make_unique<ReadOnlyFileSystem>(); }},
    };
    return cases;
}
