#pragma once

#include "register/FailureReporter.h"
#include "register/RegisterRow.h"
#include "register/file/Statement.h"

#include <QString>

#include <chrono>

struct sqlite3;

// The connection to the register file. Every statement runs on its own and commits at once.
// While another program (a script saving stays, a second window) holds the file's lock, a
// statement waits for it up to kLockWait, then fails with "database is locked". One thread at
// a time may use it.
class RegisterDatabase {
  public:
    static constexpr std::chrono::milliseconds kLockWait{5000};

    // Connections opened from now on wait `wait` for a lock instead of kLockWait: for tests
    // that hold a lock on purpose and need not wait the whole time.
    static void SetLockWaitForTesting(std::chrono::milliseconds wait);

    RegisterDatabase() = default;
    ~RegisterDatabase();
    RegisterDatabase(const RegisterDatabase&) = delete;
    RegisterDatabase& operator=(const RegisterDatabase&) = delete;

    // Opens `path` read-write, creating an empty database file when it is missing (readable by
    // its owner only; an existing file keeps its mode). On failure
    // LastOpenError() holds SQLite's text ("unable to open database file") and every later
    // statement fails with it.
    bool Open(const QString& path);
    QString LastOpenError() const { return openError_; }
    bool IsOpen() const { return connection_ != nullptr; }

    // Runs one statement, handing each result row to `handler`. On failure hands SQLite's error
    // text to `reportFailure` and yields false; rows delivered before the failure stay
    // delivered. Shows nothing itself.
    bool Execute(const Statement& statement, const RowHandler& handler = {},
                 const FailureReporter& reportFailure = {});

    void Close();

  private:
    sqlite3* connection_ = nullptr;
    QString openError_;
};
