/*
 * Holds one SQLite connection to the register and runs Statements on it, binding each parameter as
 * text and passing every result row to a handler. Open closes any earlier connection, keeps the
 * reason for a failed open so later calls can report it, and installs the register's LIKE on each
 * new connection. Execute prepares, binds, steps and finalizes within one call. Every failure goes
 * through Fail, which hands the message to the reporter when one is given and returns false.
 */
#include "register/RegisterDatabase.h"

#include "register/RegisterLike.h"

#include <sqlite3.h>

#include <climits>
#include <memory>

namespace {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using PreparedStatement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

QString ErrorText(sqlite3* connection) {
    return QString::fromUtf8(sqlite3_errmsg(connection));
}

} // namespace

RegisterDatabase::~RegisterDatabase() {
    Close();
}

bool RegisterDatabase::Open(const QString& path) {
    Close();
    openError_.clear();
    sqlite3* connection = nullptr;
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &connection,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result != SQLITE_OK) {
        openError_ = connection != nullptr ? ErrorText(connection)
                                           : QString::fromUtf8(sqlite3_errstr(result));
        // sqlite3_open_v2 may return a connection even when it fails, so that connection is closed
        // here. sqlite3_close accepts null as well.
        sqlite3_close(connection);
        return false;
    }
    connection_ = connection;
    // Installed on each new connection, since functions registered on a connection last only as
    // long as it does.
    InstallRegisterLike(connection_);
    return true;
}

bool RegisterDatabase::Execute(const Statement& statement, const RowHandler& handler,
                               const FailureReporter& reportFailure) {
    if (connection_ == nullptr) {
        // After a failed open, say why the register is unusable; otherwise it was never opened.
        return Fail(openError_.isEmpty() ? QString::fromUtf8(sqlite3_errstr(SQLITE_MISUSE))
                                         : openError_,
                    reportFailure);
    }
    // sqlite3_prepare_v2 takes the length as an int, so longer text is refused rather than cut
    // short.
    if (statement.sql.size() > static_cast<std::size_t>(INT_MAX)) {
        return Fail(QString::fromUtf8(sqlite3_errstr(SQLITE_TOOBIG)), reportFailure);
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection_, statement.sql.data(),
                           static_cast<int>(statement.sql.size()), &raw, nullptr) != SQLITE_OK) {
        return Fail(ErrorText(connection_), reportFailure);
    }
    // The statement is finalized when this scope ends, on every return below.
    const PreparedStatement prepared(raw);
    if (!prepared) {
        return true; // nothing but blanks or a comment
    }
    for (std::size_t i = 0; i < statement.parameters.size(); ++i) {
        const QByteArray& value = statement.parameters[i];
        // A null pointer would bind NULL; an empty text must stay an empty text.
        const char* bytes = value.isNull() ? "" : value.constData();
        // With SQLITE_STATIC the bytes are not copied, so `statement` must stay alive while the
        // steps below run, which it does within this call.
        if (sqlite3_bind_text(raw, static_cast<int>(i + 1), bytes, static_cast<int>(value.size()),
                              SQLITE_STATIC) != SQLITE_OK) {
            return Fail(ErrorText(connection_), reportFailure);
        }
    }
    int result = SQLITE_OK;
    while ((result = sqlite3_step(raw)) == SQLITE_ROW) {
        if (handler) {
            handler(RegisterRow(raw));
        }
    }
    if (result != SQLITE_DONE) {
        return Fail(ErrorText(connection_), reportFailure);
    }
    return true;
}

void RegisterDatabase::Close() {
    if (connection_ != nullptr) {
        sqlite3_close(connection_);
        connection_ = nullptr;
    }
}

bool RegisterDatabase::Fail(const QString& message, const FailureReporter& reportFailure) const {
    if (reportFailure) {
        reportFailure(message);
    }
    return false;
}
