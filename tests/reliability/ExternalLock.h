#pragma once

#include <QProcess>
#include <QString>

#include <chrono>
#include <optional>
#include <string>

// Another program holding the register: the sqlite3 shell, a process of its own, inside an open
// transaction on the file. Released when destroyed.
class ExternalLock {
  public:
    enum class Kind {
        Write,     // BEGIN IMMEDIATE: others may read, no one else may write
        Exclusive, // BEGIN EXCLUSIVE: no one else may read or write
    };

    // Why no lock can be taken here (no sqlite3 shell), or nothing.
    static std::optional<std::string> Unavailable();

    // Starts the shell on `path` and returns once it holds the lock; Held() says whether it does.
    ExternalLock(const QString& path, Kind kind);
    ~ExternalLock();
    ExternalLock(const ExternalLock&) = delete;
    ExternalLock& operator=(const ExternalLock&) = delete;

    bool Held() const { return held_; }
    // What the shell said, for a failure message.
    QString Output() const { return output_; }
    // Rolls the transaction back and waits for the shell to end.
    void Release();
    // The shell rolls the transaction back by itself `hold` from now, while this process may
    // be busy waiting for the lock.
    void ReleaseAfter(std::chrono::milliseconds hold);

  private:
    QProcess shell_;
    QString output_;
    bool held_ = false;
};
