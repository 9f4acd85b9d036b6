#pragma once

#include "copies/CopyConnection.h"
#include "copies/CopyOrigin.h"
#include "core/Dates.h"

#include <QString>

#include <optional>
#include <vector>

struct sqlite3_backup;

// Copies of the register file in a folder of copies, written with SQLite's online backup, so a
// copy is consistent even while another program writes to the register. A copy is written
// under a temporary name in the same folder and gets its own name only once it is checked, so a
// full disk or a pulled stick never leaves a damaged file under a copy's name. A copy is named
// after its register and records it (CopyOrigin.h), and the folder and the copies are made
// readable by their owner only (PrivateFiles.h).

// The folder of copies: `configured` (the setting "Carpeta copias"; a relative path is taken
// from the register's folder) or, when it is empty, "copias" beside the register.
QString CopiesFolder(const QString& registerPath, const QString& configured);

// Where the register's daily copy of `date` is in `folder`: "<folder>/datos_2016-07-05.nxd".
QString DailyCopyPath(const QString& folder, const QString& registerPath, CalendarDate date);

// A copy written to its temporary file, not yet checked nor named.
struct WrittenCopy {
    QString temporaryPath;
    QString finalPath;   // the day's copy
    QString closingPath; // beside it, for a copy that may not replace it (PlaceCopy)
    long long stays = 0; // in the register at the moment the copy was taken
};

// What became of a copy: its path and stays, or why there is none.
struct CopyOutcome {
    bool made = false;
    QString path;
    long long stays = 0;
    QString failure;
};

// Writes one copy of the register, a few pages at a time, so that a window can go on working
// between steps. Only one thread may use it. An unfinished copy is abandoned when it is
// destroyed: its temporary file is removed.
class RegisterCopyWriter {
  public:
    enum class State {
        Copying, // more pages to go
        Busy,    // another program holds the register: try again a little later
        Copied,  // every page written: Written() is ready to be checked
        Failed,  // Failure() says why; nothing is left behind
    };

    // Opens the register (never creating it) and the copy's temporary file in `folder`, which
    // is created when missing (its own folder only, not a missing drive or stick). The copy will
    // be named after the register and `date`.
    RegisterCopyWriter(const QString& registerPath, const QString& folder, CalendarDate date);
    ~RegisterCopyWriter();
    RegisterCopyWriter(const RegisterCopyWriter&) = delete;
    RegisterCopyWriter& operator=(const RegisterCopyWriter&) = delete;

    // Copies up to `pages` more pages (all of them when negative). A write to the register by
    // another connection sends the copy back to its first page; after a few such restarts the
    // rest is copied in one step, so a register written all the time is still copied.
    State Step(int pages);

    State Current() const { return state_; }
    const QString& Failure() const { return failure_; }
    // Once Copied: the temporary file, from now on the checker's to keep or remove.
    const WrittenCopy& Written() const { return written_; }

  private:
    State Fail(const QString& reason);
    void Release();

    State state_ = State::Copying;
    QString failure_;
    WrittenCopy written_;
    CopyOrigin origin_;
    CopyConnection register_;
    CopyConnection copy_;
    sqlite3_backup* backup_ = nullptr;
    int remaining_ = -1; // pages left after the last step; -1 before the first
    int restarts_ = 0;
};

// Checks the written copy (integrity, its stays against the register's) and gives it its name.
// A copy checked whole replaces the day's copy. One checked for its structure only (the copy on
// closing, which the clerk waits for) never replaces a copy, which may be one that passed the
// whole check: it takes the day's name while that is free, and otherwise goes beside the day's
// copy as the day's closing copy (ClosingCopyName), in place of an earlier closing copy. The
// temporary file is removed when the check fails. Works on files only, so it may run in a
// thread of its own.
CopyOutcome PlaceCopy(const WrittenCopy& written, CopyCheck check = CopyCheck::Whole);

// Removes the register's daily copies that CopiesToKeep leaves out, and temporary files of its
// copies interrupted more than a day before `now` (a crash, a pulled stick). Nothing else in
// the folder is touched: not another register's copies, nor a copy renamed by hand.
void PruneCopies(const QString& folder, const QString& registerPath, CalendarDate today);

// One whole copy now, dated `today`: written, checked as `check` says, named, and the folder
// pruned. Another program holding the register is waited for a little.
CopyOutcome MakeRegisterCopy(const QString& registerPath, const QString& folder, CalendarDate today,
                             CopyCheck check = CopyCheck::Whole);

// A copy of the register found in the folder of copies: a daily copy, a register kept before a
// restore, or a copy renamed by hand that records the register.
struct CopyEntry {
    QString path;
    CalendarDate date; // the day of the copy, or of the restore that kept it
    qint64 bytes = 0;
    std::optional<long long> stays; // nothing when the copy cannot be read
    QString failure;
};

// The copies of the register `registerPath` in `folder`, oldest first (by day, then by name).
// The copies of other registers in the same folder are left out.
std::vector<CopyEntry> ListCopies(const QString& folder, const QString& registerPath);
