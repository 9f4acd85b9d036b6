#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

// Ways to make the disk misbehave under a test. Each gives the reason it cannot work here (not
// root, no mount rights, Windows, ...) so the test can skip saying why, and undoes itself when destroyed.
//
// Mounts are made in a mount namespace of the calling thread's own: the rest of the machine never
// sees them, and they vanish with the process even when it dies. The register is only ever used
// from the thread that made them (the user-interface thread).

// Moves the calling thread into a private mount namespace; the reason when it cannot.
std::optional<std::string> EnterPrivateMountNamespace();

// A small tmpfs mounted on a folder, that can be filled to the last byte.
class SmallDisk {
  public:
    // Mounts `bytes` of tmpfs on `folder` (created when missing). Reason() says why not.
    SmallDisk(const QString& folder, int bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const std::optional<std::string>& Reason() const { return reason_; }
    // Takes every free byte with a filler file; Free() gives them back.
    void Fill();
    void Free();

  private:
    QString folder_;
    std::optional<std::string> reason_;
    bool mounted_ = false;
};

// A folder made read-only by a read-only bind mount on itself; writable again when destroyed.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const QString& folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    const std::optional<std::string>& Reason() const { return reason_; }

  private:
    QString folder_;
    std::optional<std::string> reason_;
    bool mounted_ = false;
};

// A limit on the size of every file this process writes (RLIMIT_FSIZE), with SIGXFSZ ignored so
// an oversized write fails instead of killing the process. The old limit is back when destroyed.
// Windows has no such limit: the reason says so.
class FileSizeLimit {
  public:
    static std::optional<std::string> Unavailable();
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    std::uint64_t previousSoft_ = 0;
    std::uint64_t previousHard_ = 0;
    void (*previousHandler_)(int) = nullptr;
};
