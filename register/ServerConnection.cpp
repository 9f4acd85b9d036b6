/*
 * Wraps one libpq connection to a PostgreSQL server for the register. Open connects with a fixed
 * time-out, application name and UTF-8 client encoding, then PrepareSession sets the date style
 * and cursor planning and issues LISTEN again for every channel remembered in listening_. Execute,
 * ExecuteInParts, CopyOutInParts and CopyIn first call EnsureConnected, which resets a dropped
 * connection unless a transaction was open. Afterwards NoteTransactionState records whether the
 * server is inside a transaction. Rows reach handlers as ServerValue texts pointing into libpq
 * memory that is freed once the handler returns, and failures reach a FailureReporter as trimmed
 * libpq messages.
 */
#include "register/ServerConnection.h"

#include <libpq-fe.h>

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

namespace {

// libpq's texts end in a newline and sometimes carry a tab-indented hint on the next line.
QString TrimmedMessage(const char* text) {
    // trimmed strips whitespace at both ends only, so the final newline goes but a hint line stays
    // inside the message.
    return QString::fromUtf8(text).trimmed();
}

// Lets a Result own a PGresult so every return path frees it with PQclear.
struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// The values of a statement as libpq takes them: pointers to NUL-terminated texts.
struct BoundValues {
    // A null QByteArray becomes a null pointer, which libpq sends as SQL NULL, while an empty
    // non-null one is an empty text; the pointers borrow the arrays' storage, so `values` must
    // outlive the statement call.
    explicit BoundValues(const std::vector<QByteArray>& values) {
        pointers.reserve(values.size());
        for (const QByteArray& value : values) {
            pointers.push_back(value.isNull() ? nullptr : value.constData());
        }
    }
    int count() const { return static_cast<int>(pointers.size()); }
    const char* const* data() const { return pointers.data(); }
    std::vector<const char*> pointers;
};

// A text value holding a NUL character would reach the server cut short at it.
bool HoldsNul(const std::vector<QByteArray>& values) {
    return std::any_of(values.begin(), values.end(),
                       [](const QByteArray& value) { return value.contains('\0'); });
}

// Hands each row of a finished result to `handler`, reusing one values vector for every row; a
// column beyond `types` is typed Text, and the texts point into `result`, so nothing may keep them
// after the handler returns.
void HandRows(const PGresult* result, const ServerColumnTypes& types,
              const std::function<void(const RegisterRow&)>& handler) {
    if (!handler) {
        return;
    }
    const int columns = PQnfields(result);
    std::vector<ServerValue> values(static_cast<std::size_t>(columns));
    const int rows = PQntuples(result);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            ServerValue& value = values[static_cast<std::size_t>(column)];
            // The slot is reused from the previous row, so a NULL must overwrite both its type and
            // its text.
            if (PQgetisnull(result, row, column)) {
                value = {RegisterValueType::Null, {}};
                continue;
            }
            value.type = static_cast<std::size_t>(column) < types.size()
                             ? types[static_cast<std::size_t>(column)]
                             : RegisterValueType::Text;
            // PQgetlength gives the byte length, so the value is taken whole rather than up to a
            // terminator.
            value.text = {PQgetvalue(result, row, column),
                          static_cast<std::size_t>(PQgetlength(result, row, column))};
        }
        handler(RegisterRow(values));
    }
}

// Undoes COPY's text escapes of one field in place (the result is never longer): "\\N" alone is
// NULL, a backslash before b, f, n, r, t or v that control character, before anything else that
// character itself.
std::optional<std::string_view> UnescapeCopyField(char* begin, char* end) {
    // Only the exact two-byte field backslash-N is NULL; a longer one such as backslash, N, x
    // unescapes to "Nx".
    if (end - begin == 2 && begin[0] == '\\' && begin[1] == 'N') {
        return std::nullopt;
    }
    // Writing starts at the first backslash because the bytes before it already stand in place;
    // each escape pair yields one byte, so `out` never passes `in`. Example: a, backslash, t, b
    // becomes a, TAB, b with length 3.
    char* out = std::find(begin, end, '\\');
    for (const char* in = out; in != end; ++in) {
        char byte = *in;
        // A backslash ending the field has nothing to escape and is copied as it is.
        if (byte == '\\' && in + 1 != end) {
            switch (*++in) {
            case 'b': byte = '\b'; break;
            case 'f': byte = '\f'; break;
            case 'n': byte = '\n'; break;
            case 'r': byte = '\r'; break;
            case 't': byte = '\t'; break;
            case 'v': byte = '\v'; break;
            // This also turns a doubled backslash into one backslash.
            default: byte = *in;
            }
        }
        *out++ = byte;
    }
    return std::string_view(begin, static_cast<std::size_t>(out - begin));
}

// Splits one line of COPY's text format (its newline included) into `values`, typed by `types`.
void ReadCopyLine(char* line, int size, const ServerColumnTypes& types,
                  std::vector<ServerValue>& values) {
    // Values are rebuilt for each line, and their texts point into `line`, which the caller frees
    // once the row is handed on.
    values.clear();
    // One trailing newline is dropped; for size 0, end equals line and the loop yields a single
    // empty text field.
    char* const end = line + size - (size > 0 && line[size - 1] == '\n' ? 1 : 0);
    for (char* field = line;;) {
        // Tabs inside values arrive escaped, so a raw tab always separates fields. Example: 7,
        // TAB, backslash-N, TAB, x, newline gives 7 typed by types[0], a NULL, and "x".
        char* const fieldEnd = std::find(field, end, '\t');
        const std::size_t column = values.size();
        const std::optional<std::string_view> text = UnescapeCopyField(field, fieldEnd);
        if (!text) {
            values.push_back({RegisterValueType::Null, {}});
        } else {
            values.push_back({column < types.size() ? types[column] : RegisterValueType::Text, *text});
        }
        if (fieldEnd == end) {
            return;
        }
        field = fieldEnd + 1;
    }
}

struct CopyBufferDeleter {
    void operator()(char* buffer) const { PQfreemem(buffer); }
};

// A query result counts the rows it returned; other commands take the number in their command tag,
// such as 3 from "DELETE 3", and 0 when the tag carries none, as after BEGIN or SET.
long long RowCountOf(const PGresult* result) {
    if (PQresultStatus(result) == PGRES_TUPLES_OK) {
        return PQntuples(result);
    }
    // PQcmdTuples is declared with a non-const PGresult although it only reads it.
    const char* changed = PQcmdTuples(const_cast<PGresult*>(result));
    return changed != nullptr && *changed != '\0' ? std::atoll(changed) : 0;
}

} // namespace

ServerConnection::ServerConnection() = default;

ServerConnection::~ServerConnection() {
    Close();
}

bool ServerConnection::Open(const QString& connectionString) {
    // Open drops any earlier connection but keeps listening_, so the channels are listened to
    // again on the new one.
    Close();
    const QByteArray location = connectionString.toUtf8();
    // Values later in the list win: the connection string may set its own time-out and name,
    // the program always speaks UTF-8.
    const std::array<const char*, 5> keywords{"connect_timeout", "application_name", "dbname",
                                              "client_encoding", nullptr};
    const std::array<const char*, 5> values{"10", "tasvel", location.constData(), "UTF8",
                                            nullptr};
    // The final 1 (expand_dbname) lets the dbname value be a whole connection string or URI whose
    // keywords then take effect.
    connection_ = PQconnectdbParams(keywords.data(), values.data(), 1);
    // libpq prints the server's notices ("relation already exists, skipping") on standard
    // error; they are not for the clerk or a script's output.
    if (connection_ != nullptr) {
        // A capture-less lambda converts to the plain function pointer libpq expects.
        PQsetNoticeProcessor(connection_, [](void*, const char*) {}, nullptr);
    }
    if (connection_ == nullptr || PQstatus(connection_) != CONNECTION_OK) {
        // A null connection means libpq could not even allocate one.
        openError_ = connection_ != nullptr ? TrimmedMessage(PQerrorMessage(connection_))
                                            : QStringLiteral("out of memory");
        Close();
        if (openError_.isEmpty()) {
            openError_ = QStringLiteral("no se puede conectar con el servidor");
        }
        return false;
    }
    QString failure;
    // PrepareSession reports through a callback, so the message is caught here to become
    // openError_.
    if (!PrepareSession([&failure](const QString& message) { failure = message; })) {
        openError_ = failure;
        Close();
        return false;
    }
    openError_.clear();
    return true;
}

void ServerConnection::Close() {
    if (connection_ != nullptr) {
        PQfinish(connection_);
        connection_ = nullptr;
    }
}

// Runs after Open and after every PQreset, because a reset starts a new server session that has
// lost these settings and every LISTEN.
bool ServerConnection::PrepareSession(const FailureReporter& report) {
    // Dates come back as YYYY-MM-DD whatever the server's default style. Every cursor is read
    // to its end: planned for its first rows, a month's stays in id order would walk the whole
    // primary key instead of the arrival index.
    Result result(
        PQexec(connection_, "SET datestyle TO ISO, DMY; SET cursor_tuple_fraction TO 1"));
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
        if (report) {
            report(TrimmedMessage(PQresultErrorMessage(result.get())));
        }
        return false;
    }
    // The first channel that fails stops the loop and fails the whole preparation.
    for (const std::string& channel : listening_) {
        Result listen(PQexec(connection_, ("LISTEN " + channel).c_str()));
        if (PQresultStatus(listen.get()) != PGRES_COMMAND_OK) {
            if (report) {
                report(TrimmedMessage(PQresultErrorMessage(listen.get())));
            }
            return false;
        }
    }
    return true;
}

void ServerConnection::ReportConnectionError(const FailureReporter& report) const {
    if (report) {
        report(TrimmedMessage(PQerrorMessage(connection_)));
    }
}

// A broken connection inside a transaction is not reset: the server has already lost that
// transaction, and the later statements would run outside it on a new session. The failure is
// reported and inTransaction_ cleared, so the following call resets.
bool ServerConnection::EnsureConnected(const FailureReporter& report) {
    if (connection_ == nullptr) {
        if (report) {
            report(openError_);
        }
        return false;
    }
    if (PQstatus(connection_) == CONNECTION_OK) {
        return true;
    }
    if (inTransaction_) {
        inTransaction_ = false;
        if (report) {
            report(QStringLiteral("se perdió la conexión con el servidor en mitad de una "
                                  "operación; no se ha guardado nada de ella"));
        }
        return false;
    }
    // PQreset blocks until the new connection succeeds or fails.
    PQreset(connection_);
    if (PQstatus(connection_) != CONNECTION_OK) {
        ReportConnectionError(report);
        return false;
    }
    inTransaction_ = false;
    if (!PrepareSession(report)) {
        return false;
    }
    // The handler runs only after the session is prepared; ServerStayRegister uses it to watch the
    // new socket.
    if (reconnected_) {
        reconnected_();
    }
    return true;
}

bool ServerConnection::Execute(const ServerStatement& statement, const ServerColumnTypes& types,
                               const std::function<void(const RegisterRow&)>& handler,
                               const FailureReporter& report) {
    // Zeroed first so a failed statement never leaves the previous count behind.
    lastRowCount_ = 0;
    if (HoldsNul(statement.values)) {
        if (report) {
            report(QStringLiteral("el servidor no admite el carácter nulo en un texto"));
        }
        return false;
    }
    if (!EnsureConnected(report)) {
        return false;
    }
    const BoundValues values(statement.values);
    // Values go as text with types left for the server to infer (null type array), and the final 0
    // asks for text results.
    Result result(PQexecParams(connection_, statement.sql.c_str(), values.count(), nullptr,
                               values.data(), nullptr, nullptr, 0));
    const ExecStatusType status = PQresultStatus(result.get());
    // On a dead connection inTransaction_ keeps its old value, so EnsureConnected can tell that a
    // transaction was lost.
    if (PQstatus(connection_) == CONNECTION_OK) {
        NoteTransactionState();
    }
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        if (report) {
            // A null result means libpq failed before building one; the connection's own message
            // is also used when the result's message is empty.
            const QString message = TrimmedMessage(result != nullptr
                                                       ? PQresultErrorMessage(result.get())
                                                       : PQerrorMessage(connection_));
            report(message.isEmpty() ? TrimmedMessage(PQerrorMessage(connection_)) : message);
        }
        return false;
    }
    lastRowCount_ = RowCountOf(result.get());
    HandRows(result.get(), types, handler);
    return true;
}

// INERROR counts as inside a transaction because the block stays open until ROLLBACK; idle, active
// and unknown states do not.
void ServerConnection::NoteTransactionState() {
    const PGTransactionStatusType state = PQtransactionStatus(connection_);
    inTransaction_ = state == PQTRANS_INTRANS || state == PQTRANS_INERROR;
}

// Statements with values read through a cursor, which without WITH HOLD exists only inside a
// transaction block, so the caller must have begun one, as InOnePicture does.
bool ServerConnection::ExecuteInParts(const ServerStatement& statement,
                                      const ServerColumnTypes& types, std::size_t partRows,
                                      const std::function<void(const RegisterRow&)>& row,
                                      const std::function<void()>& partDone,
                                      const FailureReporter& report) {
    if (statement.values.empty()) {
        return CopyOutInParts(statement.sql, types, partRows, row, partDone, report);
    }
    ServerStatement declare{"DECLARE tasvel_rows NO SCROLL CURSOR FOR " + statement.sql,
                            statement.values};
    if (!Execute(declare, report)) {
        return false;
    }
    // Example with partRows 20000: 45000 rows give FETCHes of 20000, 20000 and 5000, with partDone
    // after each, and the short part ends the loop; exactly 40000 rows need a third FETCH of 0
    // rows, so partDone runs once on an empty part.
    const ServerStatement fetch{"FETCH FORWARD " + std::to_string(partRows) + " FROM tasvel_rows",
                                {}};
    for (;;) {
        if (!Execute(fetch, types, row, report)) {
            return false;
        }
        // Read at once, because the next Execute zeroes lastRowCount_.
        const long long fetched = lastRowCount_;
        if (partDone) {
            partDone();
        }
        if (fetched < static_cast<long long>(partRows)) {
            break;
        }
    }
    return Execute({"CLOSE tasvel_rows", {}}, report);
}

// A query without values streams through COPY ... TO STDOUT: the server sends rows while the
// earlier ones are being read here, where a cursor's FETCH would leave one side idle while the
// other works. (COPY takes no values, so a query with any goes through the cursor.)
bool ServerConnection::CopyOutInParts(const std::string& query, const ServerColumnTypes& types,
                                      std::size_t partRows,
                                      const std::function<void(const RegisterRow&)>& row,
                                      const std::function<void()>& partDone,
                                      const FailureReporter& report) {
    lastRowCount_ = 0;
    if (!EnsureConnected(report)) {
        return false;
    }
    // The query is wrapped in parentheses, so it must be a single SELECT with no trailing
    // semicolon.
    Result started(PQexec(connection_, ("COPY (" + query + ") TO STDOUT").c_str()));
    if (PQresultStatus(started.get()) != PGRES_COPY_OUT) {
        if (report) {
            report(TrimmedMessage(started != nullptr ? PQresultErrorMessage(started.get())
                                                     : PQerrorMessage(connection_)));
        }
        return false;
    }
    std::vector<ServerValue> values;
    std::size_t inPart = 0;
    for (;;) {
        char* raw = nullptr;
        // Blocking mode (0): each call waits for and returns one whole row, newline included.
        const int size = PQgetCopyData(connection_, &raw, 0);
        if (size < 0) {
            break; // -1: every row came; -2: a failure, told by the result below
        }
        const std::unique_ptr<char, CopyBufferDeleter> line(raw);
        ReadCopyLine(line.get(), size, types, values);
        if (row) {
            row(RegisterRow(values));
        }
        ++lastRowCount_;
        // Example with partRows 20000: 45000 rows call partDone at 20000 and 40000, and the call
        // after the loop covers the last 5000.
        if (++inPart == partRows) {
            inPart = 0;
            if (partDone) {
                partDone();
            }
        }
    }
    bool copied = true;
    QString failure;
    // Results are drained until null so the connection leaves COPY state; the last failing result
    // supplies the message.
    while (PGresult* raw = PQgetResult(connection_)) {
        Result result(raw);
        if (PQresultStatus(raw) != PGRES_COMMAND_OK) {
            copied = false;
            failure = TrimmedMessage(PQresultErrorMessage(raw));
        }
    }
    if (PQstatus(connection_) == CONNECTION_OK) {
        NoteTransactionState();
    }
    if (!copied || PQstatus(connection_) != CONNECTION_OK) {
        if (report) {
            report(failure.isEmpty() ? TrimmedMessage(PQerrorMessage(connection_)) : failure);
        }
        return false;
    }
    // The last part, short or empty, as the cursor's last FETCH gives it.
    if (partDone) {
        partDone();
    }
    return true;
}

// `lines` must be complete COPY text lines; they are sent in one PQputCopyData and ended with a
// null error, which means success.
bool ServerConnection::CopyIn(const ServerStatement& copyStatement, const QByteArray& lines,
                              const FailureReporter& report) {
    if (!EnsureConnected(report)) {
        return false;
    }
    Result started(PQexec(connection_, copyStatement.sql.c_str()));
    if (PQresultStatus(started.get()) != PGRES_COPY_IN) {
        if (report) {
            report(TrimmedMessage(PQresultErrorMessage(started.get())));
        }
        return false;
    }
    const bool sent = PQputCopyData(connection_, lines.constData(),
                                    static_cast<int>(lines.size())) == 1 &&
                      PQputCopyEnd(connection_, nullptr) == 1;
    bool copied = sent;
    // Even when sending fails, the results below are drained so the connection leaves COPY state.
    QString failure = sent ? QString() : TrimmedMessage(PQerrorMessage(connection_));
    while (PGresult* raw = PQgetResult(connection_)) {
        Result result(raw);
        if (PQresultStatus(raw) != PGRES_COMMAND_OK) {
            copied = false;
            failure = TrimmedMessage(PQresultErrorMessage(raw));
        } else {
            // The count comes from the tag, such as 500 from "COPY 500".
            lastRowCount_ = RowCountOf(raw);
        }
    }
    if (PQstatus(connection_) == CONNECTION_OK) {
        NoteTransactionState();
    }
    if (!copied && report) {
        report(failure);
    }
    return copied;
}

// The channel is remembered before LISTEN runs, so a later reset listens again even if this
// attempt fails; a repeated channel is added once.
bool ServerConnection::Listen(const char* channel, const FailureReporter& report) {
    if (std::find(listening_.begin(), listening_.end(), channel) == listening_.end()) {
        listening_.emplace_back(channel);
    }
    return Execute({std::string("LISTEN ") + channel, {}}, report);
}

bool ServerConnection::IsHealthy() const {
    return connection_ != nullptr && PQstatus(connection_) == CONNECTION_OK;
}

int ServerConnection::Socket() const {
    return connection_ != nullptr ? PQsocket(connection_) : -1;
}

std::vector<QString> ServerConnection::TakeNotifications() {
    std::vector<QString> payloads;
    if (connection_ == nullptr) {
        return payloads;
    }
    // PQconsumeInput reads whatever the socket already holds without waiting.
    PQconsumeInput(connection_);
    const int self = PQbackendPID(connection_);
    while (PGnotify* notification = PQnotifies(connection_)) {
        // Notifications sent by this same session, identified by the backend pid, are dropped so a
        // desk is not told of its own changes.
        if (notification->be_pid != self) {
            payloads.push_back(QString::fromUtf8(notification->extra));
        }
        PQfreemem(notification);
    }
    return payloads;
}

QString ServerConnection::Describe() const {
    if (connection_ == nullptr) {
        return openError_;
    }
    const int version = PQserverVersion(connection_);
    // The version number is split by 10000, so 160002 reads as 16.2.
    return QStringLiteral("PostgreSQL %1.%2, usuario %3, base de datos %4")
        .arg(version / 10000)
        .arg(version % 10000)
        .arg(QString::fromUtf8(PQuser(connection_)), QString::fromUtf8(PQdb(connection_)));
}

bool IsServerLocation(const QString& location) {
    return location.contains(u'=') || location.startsWith(u"postgresql://") ||
           location.startsWith(u"postgres://");
}

bool HoldsPassword(const QString& location) {
    if (!IsServerLocation(location)) {
        return false;
    }
    char* error = nullptr;
    // Example: "host=h password=x" parses with password "x" and gives true, while "host=h
    // password=" leaves it empty and gives false.
    PQconninfoOption* options = PQconninfoParse(location.toUtf8().constData(), &error);
    if (options == nullptr) {
        PQfreemem(error);
        // Unreadable: judge by the text, so a password is not stored through a typing slip.
        return location.contains(u"password", Qt::CaseInsensitive) ||
               location.contains(QRegularExpression(QStringLiteral("//[^/@]*:[^/@]*@")));
    }
    bool holds = false;
    // libpq ends the option array with a null keyword.
    for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
        holds = holds || (std::string_view(option->keyword) == "password" && option->val != nullptr &&
                          *option->val != '\0');
    }
    PQconninfoFree(options);
    return holds;
}
