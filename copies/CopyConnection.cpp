/*
 * Opens SQLite connections for copying and restoring the register, and checks the copies they
 * reach. CheckedCopyStays runs IntegrityFailure, then RegisterShapeFailure, then CountStays, and
 * stops at the first refusal. FirstValue is the one-row query that all three use. SyncFileToDisk
 * flushes a path to the disk, and first tells a test observer when one is set.
 */
#include "copies/CopyConnection.h"

#include "register/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <array>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

void CopyConnectionCloser::operator()(sqlite3* connection) const {
    sqlite3_close(connection);
}

CopyConnection OpenCopyConnection(const QString& path, int flags, QString& failure) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // PrepareDatabaseFile makes a file that is to be created, and clearing SQLITE_OPEN_CREATE
    // afterwards means SQLite never creates the file itself.
    if ((flags & SQLITE_OPEN_CREATE) != 0) {
        // SQLite would make it readable by everyone, and through a link planted under the name.
        if (!PrepareDatabaseFile(absolute, failure)) {
            return nullptr;
        }
        flags &= ~SQLITE_OPEN_CREATE;
    }
    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(absolute.toUtf8().constData(), &raw, flags, nullptr);
    // Wrapped before the result is checked, because sqlite3_open_v2 can hand back a handle even
    // when it fails, and the closer releases it on that return too.
    CopyConnection connection(raw);
    if (result != SQLITE_OK) {
        // A null handle means SQLite could not allocate one, so only the result code's text is
        // left.
        failure = raw != nullptr ? ConnectionError(raw) : QString::fromUtf8(sqlite3_errstr(result));
        return nullptr;
    }
    return connection;
}

bool PrivateCopiesFolder(const QString& folder, QString& failure) {
    // A missing folder is made and accepted at once. An existing one is accepted only when
    // FolderRefusal returns an empty text.
    if (!QFileInfo(folder).isDir()) {
        if (!MakePrivateFolder(folder)) {
            failure = QStringLiteral("no se puede crear la carpeta de copias %1")
                          .arg(QDir::toNativeSeparators(folder));
            return false;
        }
        return true;
    }
    failure = FolderRefusal(folder, FolderSharing::OwnOnly, QStringLiteral("la carpeta de copias"));
    return failure.isEmpty();
}

QString ConnectionError(sqlite3* connection) {
    return QString::fromUtf8(sqlite3_errmsg(connection));
}

bool RunSql(sqlite3* connection, const char* sql, QString& failure) {
    char* message = nullptr;
    if (sqlite3_exec(connection, sql, nullptr, nullptr, &message) == SQLITE_OK) {
        return true;
    }
    // sqlite3_exec may leave no message, and then the connection's last error is used.
    // sqlite3_free accepts null, so it runs on both paths.
    failure = message != nullptr ? QString::fromUtf8(message) : ConnectionError(connection);
    sqlite3_free(message);
    return false;
}

namespace {

// Column 0 of the first row of `sql` as text; nothing, with the reason, when it fails.
std::optional<QString> FirstValue(sqlite3* connection, const char* sql, QString& failure) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr) != SQLITE_OK) {
        failure = ConnectionError(connection);
        return std::nullopt;
    }
    std::optional<QString> value;
    const int result = sqlite3_step(statement);
    // Only the first row is stepped. A query with no rows returns nothing and leaves failure as it
    // was, which is how RegisterShapeFailure tells "no such object" from an error.
    if (result == SQLITE_ROW) {
        value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    } else if (result != SQLITE_DONE) {
        failure = ConnectionError(connection);
    }
    sqlite3_finalize(statement);
    return value;
}

} // namespace

std::optional<long long> CountStays(sqlite3* connection, QString& failure) {
    const std::optional<QString> count =
        FirstValue(connection, "SELECT count(*) FROM base", failure);
    if (!count) {
        return std::nullopt;
    }
    return count->toLongLong();
}

std::optional<QString> RegisterShapeFailure(sqlite3* connection) {
    QString failure;
    // A trigger may share the name; a table, a view and an index may not.
    const std::optional<QString> type = FirstValue(
        connection,
        "SELECT type FROM sqlite_master WHERE name = 'base' COLLATE NOCASE AND type <> 'trigger'",
        failure);
    // An empty failure with no type means no row, so no object is named base. The checks below
    // turn that into the missing-table message, because an empty optional is never "table".
    if (!failure.isEmpty()) {
        return failure;
    }
    if (type == QLatin1String("view")) {
        return QStringLiteral("base es una vista, no la tabla de estancias de un registro");
    }
    // An index named base also ends here.
    if (type != QLatin1String("table")) {
        return QStringLiteral("no tiene la tabla base de un registro");
    }
    QStringList columns;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection, "SELECT name FROM pragma_table_info('base')", -1, &statement,
                           nullptr) != SQLITE_OK) {
        return ConnectionError(connection);
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        columns << QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    // The columns every version of the programs reads and writes.
    static constexpr std::array<const char*, 10> kColumns{
        "id", "ref", "nombre", "llegada", "salida", "pax", "precio", "bruto", "iva", "total"};
    QStringList missing;
    for (const char* column : kColumns) {
        // Names compare without regard to case. Example: a table holding ID and Ref but no iva or
        // total yields "iva, total", in the order of kColumns.
        if (!columns.contains(QLatin1String(column), Qt::CaseInsensitive)) {
            missing << QLatin1String(column);
        }
    }
    if (!missing.isEmpty()) {
        return QStringLiteral("a la tabla base le faltan columnas de un registro: %1")
            .arg(missing.join(QStringLiteral(", ")));
    }
    return std::nullopt;
}

std::optional<QString> IntegrityFailure(sqlite3* connection, CopyCheck check) {
    QString failure;
    // The first problem found is enough to refuse the file.
    const std::optional<QString> answer = FirstValue(
        connection,
        check == CopyCheck::Whole ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)", failure);
    if (!answer) {
        return failure;
    }
    // A sound file answers exactly "ok"; anything else is the text of the first problem found.
    if (*answer != QLatin1String("ok")) {
        return *answer;
    }
    return std::nullopt;
}

std::optional<long long> CheckedCopyStays(sqlite3* connection, QString& failure, CopyCheck check) {
    // count(*) on base runs only once the file has passed the check and base is a table with every
    // register column.
    if (const std::optional<QString> damage = IntegrityFailure(connection, check)) {
        failure = *damage;
        return std::nullopt;
    }
    if (const std::optional<QString> shape = RegisterShapeFailure(connection)) {
        failure = *shape;
        return std::nullopt;
    }
    return CountStays(connection, failure);
}

namespace {

// Empty until a test sets one. It is called before syncing, so it learns of a path even when the
// sync then fails.
std::function<void(const QString&)> syncObserver;

} // namespace

void SetSyncObserverForTesting(std::function<void(const QString&)> observer) {
    syncObserver = std::move(observer);
}

bool SyncFileToDisk(const QString& path) {
    if (syncObserver) {
        syncObserver(path);
    }
#ifdef _WIN32
    // _commit flushes through the open file's handle. A path QFile cannot open, such as a folder,
    // returns false.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        return false;
    }
    return _commit(file.handle()) == 0;
#else
    // fsync needs only a descriptor, and a read-only open also works on a folder, so a folder's
    // entries are flushed this way as well.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (descriptor < 0) {
        return false;
    }
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
#endif
}
