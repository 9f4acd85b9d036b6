#pragma once

#include "core/Dates.h"

#include <QString>

#include <optional>

struct sqlite3;

// Which register a copy was made of, recorded inside the copy in a small table of its own
// ("tasvel_copia": the register's file name and the copy's day), so that a copy renamed by hand
// is still known as that register's. The table base is left as it is: a copy stays a register
// file that any version of the programs opens as it opens the register.

struct CopyOrigin {
    QString registerName; // "datos.nxd"
    CalendarDate date;
};

// Records `origin` in the copy open on `copy`, in place of anything recorded before (a copy of a
// register that was itself restored from a copy). False with SQLite's text in `failure`.
bool WriteCopyOrigin(sqlite3* copy, const CopyOrigin& origin, QString& failure);

// What the copy at `path` records; nothing for a file that records nothing or cannot be read.
std::optional<CopyOrigin> ReadCopyOrigin(const QString& path);

// Removes the record from a register that a copy was restored into: a register says nothing
// about copies. False with SQLite's text in `failure`.
bool ForgetCopyOrigin(sqlite3* restoredRegister, QString& failure);
