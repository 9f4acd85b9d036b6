/*
 * Records, reads and removes the small origin table inside a copy. WriteCopyOrigin replaces the
 * table and its single row within one transaction and rolls back on any failure. ReadCopyOrigin
 * opens the file read-only on its own connection and takes the first row. ForgetCopyOrigin drops
 * the table. Prepared finalizes each statement when it goes out of scope.
 */
#include "copies/CopyOrigin.h"

#include "copies/CopyConnection.h"

#include <sqlite3.h>

#include <memory>

namespace {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Prepared = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

Prepared Prepare(sqlite3* connection, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    // On failure the statement stays null, and the empty Prepared tells callers, who test it
    // before use.
    sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr);
    return Prepared(statement);
}

QString ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // An SQL NULL gives a null pointer and so an empty text, which ReadCopyOrigin refuses for the
    // name.
    return text != nullptr ? QString::fromUtf8(text) : QString();
}

} // namespace

bool WriteCopyOrigin(sqlite3* copy, const CopyOrigin& origin, QString& failure) {
    // The DROP leaves the copy with one row only, whatever was recorded before.
    if (!RunSql(copy,
                "BEGIN; DROP TABLE IF EXISTS tasvel_copia; "
                "CREATE TABLE tasvel_copia (registro TEXT NOT NULL, dia TEXT NOT NULL)",
                failure)) {
        RunSql(copy, "ROLLBACK", failure);
        return false;
    }
    const Prepared insert = Prepare(copy, "INSERT INTO tasvel_copia VALUES (?1, ?2)");
    const QByteArray name = origin.registerName.toUtf8();
    const std::string day = FormatIsoDate(origin.date);
    // Each step runs only if the one before succeeded. SQLITE_TRANSIENT has SQLite copy the bytes.
    const bool inserted =
        insert &&
        sqlite3_bind_text(insert.get(), 1, name.constData(), static_cast<int>(name.size()),
                          SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_bind_text(insert.get(), 2, day.c_str(), static_cast<int>(day.size()),
                          SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_step(insert.get()) == SQLITE_DONE;
    if (!inserted) {
        failure = ConnectionError(copy);
        QString ignored;
        // The rollback's own failure goes to a separate text, so the insert's error stays in
        // failure.
        RunSql(copy, "ROLLBACK", ignored);
        return false;
    }
    return RunSql(copy, "COMMIT", failure);
}

std::optional<CopyOrigin> ReadCopyOrigin(const QString& path) {
    QString failure;
    const CopyConnection copy = OpenCopyConnection(path, SQLITE_OPEN_READONLY, failure);
    if (!copy) {
        return std::nullopt;
    }
    const Prepared select = Prepare(copy.get(), "SELECT registro, dia FROM tasvel_copia");
    // A file without the table fails to prepare, and a table with no rows gives no row; either way
    // the file counts as recording nothing.
    if (!select || sqlite3_step(select.get()) != SQLITE_ROW) {
        return std::nullopt;
    }
    const std::optional<CalendarDate> date =
        ParseIsoDate(ColumnText(select.get(), 1).toStdString());
    const QString name = ColumnText(select.get(), 0);
    // Example: dia "x" or an empty registro gives nothing.
    if (!date || name.isEmpty()) {
        return std::nullopt;
    }
    return CopyOrigin{name, *date};
}

bool ForgetCopyOrigin(sqlite3* restoredRegister, QString& failure) {
    return RunSql(restoredRegister, "DROP TABLE IF EXISTS tasvel_copia", failure);
}
