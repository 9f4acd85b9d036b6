#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3;

// Connections of their own for copying and restoring the register, apart from the connection the
// dialogs share: they speak to SQLite directly, as the backup API needs.

struct CopyConnectionCloser {
    void operator()(sqlite3* connection) const;
};
using CopyConnection = std::unique_ptr<sqlite3, CopyConnectionCloser>;

// Opens `path` (made absolute, so no name is read as ":memory:" or a URI) with SQLite's open
// flags; nothing, with the reason in `failure`, when it cannot be opened. A file it creates is
// its owner's only (PrivateFiles.h), and so are the journals SQLite makes beside it.
CopyConnection OpenCopyConnection(const QString& path, int flags, QString& failure);

// SQLite's last error text of the connection.
QString ConnectionError(sqlite3* connection);

// Runs statements without rows; false with SQLite's text in `failure`.
bool RunSql(sqlite3* connection, const char* sql, QString& failure);

// The number of stays in table base; nothing, with SQLite's text in `failure`, when it cannot be
// read (no table base, a damaged file).
std::optional<long long> CountStays(sqlite3* connection, QString& failure);

// How far a copy is checked. Whole: PRAGMA integrity_check, every page, every record and every
// index entry against its stay (on a million stays, a million searches of the index: seconds).
// Structure: PRAGMA quick_check, every page, every tree and every record, in one read of the
// file, leaving out only the search of each index entry; for a copy made while the clerk
// waits, of pages whose index entries were whole in the register.
enum class CopyCheck { Whole, Structure };

// Nothing when the check answers "ok"; otherwise what it found (its first line) or why it could
// not run.
std::optional<QString> IntegrityFailure(sqlite3* connection, CopyCheck check = CopyCheck::Whole);

// What keeps the file from being a register, in Spanish: no table base, a base that is no table
// (a view), or a table base without the register's columns. Nothing when it is one.
std::optional<QString> RegisterShapeFailure(sqlite3* connection);

// Checks a copy of the register: sound, with a table base holding the register's columns. The
// stays it holds, or nothing with the reason in `failure`.
std::optional<long long> CheckedCopyStays(sqlite3* connection, QString& failure,
                                          CopyCheck check = CopyCheck::Whole);

// Makes the folder of copies, its owner's only, when it is missing (the folder itself only: a
// missing drive or stick stays missing); a folder that exists must be the user's own and
// writable by nobody else, as copies are made and renamed in it. False with the reason.
bool PrivateCopiesFolder(const QString& folder, QString& failure);

// Forces the file's written bytes onto the disk (fsync, FlushFileBuffers); false when it fails.
// A folder's entries (a new name) are synced the same way where the platform allows it.
bool SyncFileToDisk(const QString& path);

// Tests learn of every path SyncFileToDisk is asked to sync, as it is asked; none when empty.
void SetSyncObserverForTesting(std::function<void(const QString&)> observer);
