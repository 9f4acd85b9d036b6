#include "register/file/RegisterDatabase.h"

#include "register/PrivateFiles.h"
#include "register/file/RegisterLike.h"
#include "register/file/StatementRow.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <atomic>
#include <climits>
#include <memory>
#include <optional>

namespace {

std::atomic<int> lockWaitMs{static_cast<int>(RegisterDatabase::kLockWait.count())};

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using PreparedStatement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

QString ErrorText(sqlite3* connection) {
    return QString::fromUtf8(sqlite3_errmsg(connection));
}

// Runs one statement to its end; SQLite's error text when it fails. The statement is finalized
// before this returns, so whoever shows the error may run statements of its own.
std::optional<QString> Run(sqlite3* connection, const Statement& statement,
                           const RowHandler& handler) {
    if (statement.sql.size() > static_cast<std::size_t>(INT_MAX)) {
        return QString::fromUtf8(sqlite3_errstr(SQLITE_TOOBIG));
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection, statement.sql.data(), static_cast<int>(statement.sql.size()),
                           &raw, nullptr) != SQLITE_OK) {
        return ErrorText(connection);
    }
    const PreparedStatement prepared(raw);
    if (!prepared) {
        return std::nullopt; // nothing but blanks or a comment
    }
    for (std::size_t i = 0; i < statement.parameters.size(); ++i) {
        const QByteArray& value = statement.parameters[i];
        // A null pointer would bind NULL; an empty text must stay an empty text.
        const char* bytes = value.isNull() ? "" : value.constData();
        if (sqlite3_bind_text(raw, static_cast<int>(i + 1), bytes, static_cast<int>(value.size()),
                              SQLITE_STATIC) != SQLITE_OK) {
            return ErrorText(connection);
        }
    }
    for (std::size_t i = 0; i < statement.reals.size(); ++i) {
        const auto index = static_cast<int>(statement.parameters.size() + i + 1);
        if (sqlite3_bind_double(raw, index, statement.reals[i]) != SQLITE_OK) {
            return ErrorText(connection);
        }
    }
    int result = SQLITE_OK;
    while ((result = sqlite3_step(raw)) == SQLITE_ROW) {
        if (handler) {
            handler(StatementRow(raw));
        }
    }
    if (result != SQLITE_DONE) {
        return ErrorText(connection);
    }
    return std::nullopt;
}

// Whether SQLite takes `path` as a file's name, not as a database in memory, a temporary one or
// a URI.
bool NamesAFile(const QString& path) {
    return !path.isEmpty() && path != QLatin1String(":memory:") &&
           !path.startsWith(QLatin1String("file:"));
}

// SQLite's page cache takes fresh memory for each page it reads until it holds about 2 MiB, and
// the first touch of each such page is dear (20 us a page on a virtual machine: 7 ms for the 310
// arrivals of a day scattered over a register of a million stays, where reading the pages
// alone takes 1 ms). A page wanted again comes from the system's file cache almost as fast as
// from SQLite's, so a cache of 32 pages is used over and over instead. The changes of a
// transaction still stay in memory up to the former size before any is written to the file
// early, which would shut the other desks out sooner. On a file that is no database this
// fails, and its first statement says so.
void KeepFewPagesCached(sqlite3* connection) {
    sqlite3_exec(connection, "PRAGMA cache_size=32;PRAGMA cache_spill=500", nullptr, nullptr,
                 nullptr);
}

} // namespace

void RegisterDatabase::SetLockWaitForTesting(std::chrono::milliseconds wait) {
    lockWaitMs.store(static_cast<int>(wait.count()));
}

RegisterDatabase::~RegisterDatabase() {
    Close();
}

bool RegisterDatabase::Open(const QString& path) {
    Close();
    openError_.clear();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (NamesAFile(path)) {
        // A new register holds guests' names: its owner's only, and so are the journals SQLite
        // makes beside it, which take the register's mode. SQLite never makes the file itself
        // (it would make it through a link planted under the name); when it cannot be made
        // here, SQLite's open says why.
        if (!PrepareDatabaseFile(path, openError_)) {
            return false;
        }
    } else {
        flags |= SQLITE_OPEN_CREATE;
    }
    sqlite3* connection = nullptr;
    // One thread uses the connection, so it goes without the lock SQLite would otherwise take
    // around every call (a million rows read cost tens of millions of calls).
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &connection, flags, nullptr);
    if (result != SQLITE_OK) {
        openError_ = connection != nullptr ? ErrorText(connection)
                                           : QString::fromUtf8(sqlite3_errstr(result));
        sqlite3_close(connection);
        return false;
    }
    connection_ = connection;
    sqlite3_busy_timeout(connection_, lockWaitMs.load());
    InstallRegisterLike(connection_);
    KeepFewPagesCached(connection_);
    return true;
}

bool RegisterDatabase::Execute(const Statement& statement, const RowHandler& handler,
                               const FailureReporter& reportFailure) {
    std::optional<QString> failure;
    if (connection_ == nullptr) {
        // After a failed open, say why the register is unusable; otherwise it was never opened.
        failure =
            openError_.isEmpty() ? QString::fromUtf8(sqlite3_errstr(SQLITE_MISUSE)) : openError_;
    } else {
        failure = Run(connection_, statement, handler);
    }
    if (!failure) {
        return true;
    }
    if (reportFailure) {
        reportFailure(*failure);
    }
    return false;
}

void RegisterDatabase::Close() {
    if (connection_ != nullptr) {
        sqlite3_close(connection_);
        connection_ = nullptr;
    }
}
