#include "register/server/ServerConnection.h"

#include <libpq-fe.h>

#include <QStringList>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <poll.h>
#include <sys/socket.h>
#endif

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Whether the socket has something to read (or has failed, which a read then tells) within
// `wait`.
bool ReadableWithin(int socket, milliseconds wait) {
    const int waitMs = static_cast<int>(std::min<milliseconds::rep>(wait.count(), 3600000));
#ifdef _WIN32
    WSAPOLLFD watched{static_cast<SOCKET>(socket), POLLRDNORM, 0};
    return WSAPoll(&watched, 1, waitMs) != 0;
#else
    pollfd watched{socket, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&watched, 1, waitMs);
    } while (ready < 0 && errno == EINTR);
    return ready != 0;
#endif
}

// Ends the conversation with a server that stopped answering: libpq's next read finds the
// connection closed, and it is lost from then on as any other.
void CutOff(int socket) {
#ifdef _WIN32
    ::shutdown(static_cast<SOCKET>(socket), SD_BOTH);
#else
    ::shutdown(socket, SHUT_RDWR);
#endif
}

// The answers still to come, read and dropped.
void DropAnswers(PGconn* connection) {
    while (PGresult* result = PQgetResult(connection)) {
        PQclear(result);
    }
}

// libpq's texts end in a newline and sometimes carry a tab-indented hint on the next line.
QString TrimmedMessage(const char* text) {
    return QString::fromUtf8(text).trimmed();
}

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Why a statement failed: the server's text, or libpq's when the server gave none. A lock
// waited for too long reads as it does in the file register.
QString FailureText(const PGresult* result, const PGconn* connection) {
    if (result != nullptr) {
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        if (state != nullptr && std::string_view(state) == "55P03") { // lock_not_available
            return ServerConnection::kLockedText;
        }
        const QString message = TrimmedMessage(PQresultErrorMessage(result));
        if (!message.isEmpty()) {
            return message;
        }
    }
    return TrimmedMessage(PQerrorMessage(connection));
}

bool Succeeded(const PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// Connects, or with `startOnly` starts connecting without waiting. The program's defaults come
// before the connection string, which libpq expands from dbname: what the string says wins.
// The program always speaks UTF-8.
PGconn* Connect(const QByteArray& location, bool startOnly) {
    struct Parameter {
        const char* keyword;
        const char* value;
    };
    const std::array<Parameter, 9> parameters{{
        {"connect_timeout", "10"},
        {"application_name", "tasvel"},
        {"keepalives", "1"},
        {"keepalives_idle", "30"},
        {"keepalives_interval", "10"},
        {"keepalives_count", "3"},
        {"tcp_user_timeout", "60000"},
        {"dbname", location.constData()},
        {"client_encoding", "UTF8"},
    }};
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (const Parameter& parameter : parameters) {
        keywords.push_back(parameter.keyword);
        values.push_back(parameter.value);
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* connection = startOnly ? PQconnectStartParams(keywords.data(), values.data(), 1)
                                   : PQconnectdbParams(keywords.data(), values.data(), 1);
    // libpq prints the server's notices ("relation already exists, skipping") on standard
    // error; they are not for the clerk or a script's output.
    if (connection != nullptr) {
        PQsetNoticeProcessor(
            connection, [](void*, const char*) {}, nullptr);
    }
    return connection;
}

// What every session runs first. Dates come back as YYYY-MM-DD whatever the server's default
// style. Every cursor is read to its end: planned for its first rows, a month's stays in id
// order would walk the whole primary key instead of the arrival index. The time-outs apply
// where nobody chose others (in the connection string's options, for the role or the database,
// in the server's configuration). Then the channels listened to.
std::string SessionSql(const std::vector<std::string>& listening) {
    std::string sql = "SET datestyle TO ISO, DMY; SET cursor_tuple_fraction TO 1; "
                      "SELECT set_config(name, CASE name WHEN 'lock_timeout' THEN '" +
                      std::to_string(ServerConnection::kLockWaitSeconds) + "s' ELSE '" +
                      std::to_string(ServerConnection::kStatementSeconds) +
                      "s' END, false) FROM pg_settings "
                      "WHERE name IN ('lock_timeout', 'statement_timeout') AND source = 'default'";
    for (const std::string& channel : listening) {
        sql += "; LISTEN " + channel;
    }
    // The statement time-out the session ended up with, whoever set it, in milliseconds.
    return sql + "; SELECT setting AS tasvel_statement_timeout FROM pg_settings "
                 "WHERE name = 'statement_timeout'";
}

// The session's statement time-out from the answer of its preparation, where this is it;
// 0 is none.
std::optional<long long> StatementTimeoutOf(const PGresult* result) {
    if (PQresultStatus(result) != PGRES_TUPLES_OK || PQnfields(result) != 1 ||
        PQntuples(result) != 1 ||
        std::string_view(PQfname(result, 0)) != "tasvel_statement_timeout") {
        return std::nullopt;
    }
    return std::atoll(PQgetvalue(result, 0, 0));
}

// The values of a statement as libpq takes them: pointers to NUL-terminated texts.
struct BoundValues {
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
            if (PQgetisnull(result, row, column)) {
                value = {RegisterValueType::Null, {}};
                continue;
            }
            value.type = static_cast<std::size_t>(column) < types.size()
                             ? types[static_cast<std::size_t>(column)]
                             : RegisterValueType::Text;
            value.text = {PQgetvalue(result, row, column),
                          static_cast<std::size_t>(PQgetlength(result, row, column))};
        }
        handler(ServerRow(values));
    }
}

// Undoes COPY's text escapes of one field in place (the result is never longer): "\\N" alone is
// NULL, a backslash before b, f, n, r, t or v that control character, before anything else that
// character itself.
std::optional<std::string_view> UnescapeCopyField(char* begin, char* end) {
    if (end - begin == 2 && begin[0] == '\\' && begin[1] == 'N') {
        return std::nullopt;
    }
    char* out = std::find(begin, end, '\\');
    for (const char* in = out; in != end; ++in) {
        char byte = *in;
        if (byte == '\\' && in + 1 != end) {
            switch (*++in) {
            case 'b': byte = '\b'; break;
            case 'f': byte = '\f'; break;
            case 'n': byte = '\n'; break;
            case 'r': byte = '\r'; break;
            case 't': byte = '\t'; break;
            case 'v': byte = '\v'; break;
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
    values.clear();
    char* const end = line + size - (size > 0 && line[size - 1] == '\n' ? 1 : 0);
    for (char* field = line;;) {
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

long long RowCountOf(const PGresult* result) {
    if (PQresultStatus(result) == PGRES_TUPLES_OK) {
        return PQntuples(result);
    }
    const char* changed = PQcmdTuples(const_cast<PGresult*>(result));
    return changed != nullptr && *changed != '\0' ? std::atoll(changed) : 0;
}

} // namespace

ServerConnection::ServerConnection() = default;

ServerConnection::~ServerConnection() {
    Close();
}

bool ServerConnection::Open(const QString& connectionString) {
    Close();
    location_ = connectionString.toUtf8();
    connection_ = Connect(location_, false);
    if (connection_ == nullptr || PQstatus(connection_) != CONNECTION_OK) {
        openError_ = connection_ != nullptr ? TrimmedMessage(PQerrorMessage(connection_))
                                            : QStringLiteral("out of memory");
        Close();
        if (openError_.isEmpty()) {
            openError_ = QStringLiteral("no se puede conectar con el servidor");
        }
        return false;
    }
    QString failure;
    if (!PrepareSession([&failure](const QString& message) { failure = message; })) {
        openError_ = failure;
        Close();
        return false;
    }
    openError_.clear();
    return true;
}

void ServerConnection::Close() {
    AbandonReconnecting();
    if (connection_ != nullptr) {
        PQfinish(connection_);
        connection_ = nullptr;
    }
    inTransaction_ = false;
}

bool ServerConnection::PrepareSession(const FailureReporter& report) {
    if (!SendAndAwait([this] { return PQsendQuery(connection_, SessionSql(listening_).c_str()); },
                      report)) {
        return false;
    }
    QString failure;
    std::optional<long long> timeoutMs;
    while (PGresult* raw = PQgetResult(connection_)) {
        const Result result(raw);
        if (!Succeeded(raw) && failure.isEmpty()) {
            failure = FailureText(raw, connection_);
        }
        if (const std::optional<long long> timeout = StatementTimeoutOf(raw)) {
            timeoutMs = timeout;
        }
    }
    if (!failure.isEmpty()) {
        if (report) {
            report(failure);
        }
        return false;
    }
    if (timeoutMs) {
        ApplyStatementTimeout(*timeoutMs);
    }
    return true;
}

void ServerConnection::ApplyStatementTimeout(long long timeoutMs) {
    if (timeoutMs <= 0) {
        silenceLimit_.reset();
    } else {
        silenceLimit_ = milliseconds(timeoutMs) + std::chrono::seconds(kSilenceGraceSeconds);
    }
}

QString ServerConnection::SilenceText() const {
    const long long seconds = silenceLimit_ ? (silenceLimit_->count() + 999) / 1000 : 0;
    return QStringLiteral("el servidor no ha respondido en %1 segundos; se da por perdida la "
                          "conexión")
        .arg(seconds);
}

bool ServerConnection::SendAndAwait(const std::function<int()>& send,
                                    const FailureReporter& report) {
    if (send() != 1) {
        ReportConnectionError(report);
        return false;
    }
    if (!AwaitAnswer(connection_)) {
        DropAnswers(connection_);
        if (report) {
            report(SilenceText());
        }
        return false;
    }
    return true;
}

bool ServerConnection::AwaitAnswer(pg_conn* connection) {
    if (!silenceLimit_) {
        return true; // PQgetResult waits as long as it takes
    }
    steady_clock::time_point deadline = steady_clock::now() + *silenceLimit_;
    while (PQisBusy(connection) == 1) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0) {
            CutOff(PQsocket(connection));
            return false;
        }
        if (ReadableWithin(PQsocket(connection), left)) {
            if (PQconsumeInput(connection) != 1) {
                return true; // lost: the answer says how
            }
            deadline = steady_clock::now() + *silenceLimit_;
        }
    }
    return true;
}

ServerConnection::Reconnecting ServerConnection::StartReconnecting() {
    AbandonReconnecting();
    preparationFailed_ = false;
    // A transaction lost with its connection is first told to whoever runs it (the next
    // statement fails); a new connection now would let its later statements run outside it.
    if (inTransaction_) {
        return Reconnecting::Failed;
    }
    pending_ = Connect(location_, true);
    if (pending_ == nullptr || PQstatus(pending_) == CONNECTION_BAD) {
        AbandonReconnecting();
        return Reconnecting::Failed;
    }
    // libpq's rule: wait for the socket to take data first.
    return Reconnecting::WaitToWrite;
}

ServerConnection::Reconnecting ServerConnection::ContinueReconnecting() {
    if (pending_ == nullptr) {
        return Reconnecting::Failed;
    }
    if (pendingPreparing_) {
        return ContinuePreparing();
    }
    switch (PQconnectPoll(pending_)) {
    case PGRES_POLLING_READING:
        return Reconnecting::WaitToRead;
    case PGRES_POLLING_WRITING:
        return Reconnecting::WaitToWrite;
    case PGRES_POLLING_OK:
        if (PQsendQuery(pending_, SessionSql(listening_).c_str()) != 1) {
            break;
        }
        pendingPreparing_ = true;
        return Reconnecting::WaitToRead;
    default:
        break;
    }
    AbandonReconnecting();
    return Reconnecting::Failed;
}

ServerConnection::Reconnecting ServerConnection::ContinuePreparing() {
    if (PQconsumeInput(pending_) != 1) {
        AbandonReconnecting();
        return Reconnecting::Failed;
    }
    while (PQisBusy(pending_) == 0) {
        Result result(PQgetResult(pending_));
        if (result == nullptr) {
            // Every statement of the session's preparation has answered.
            if (preparationFailed_) {
                AbandonReconnecting();
                return Reconnecting::Failed;
            }
            FinishReconnecting();
            return Reconnecting::Ready;
        }
        if (!Succeeded(result.get())) {
            preparationFailed_ = true;
        }
        if (const std::optional<long long> timeout = StatementTimeoutOf(result.get())) {
            pendingTimeoutMs_ = timeout;
        }
    }
    return Reconnecting::WaitToRead;
}

void ServerConnection::FinishReconnecting() {
    if (connection_ != nullptr) {
        PQfinish(connection_);
    }
    connection_ = pending_;
    pending_ = nullptr;
    pendingPreparing_ = false;
    if (pendingTimeoutMs_) {
        ApplyStatementTimeout(*pendingTimeoutMs_);
        pendingTimeoutMs_.reset();
    }
    openError_.clear();
    inTransaction_ = false;
    if (reconnected_) {
        reconnected_();
    }
}

int ServerConnection::ReconnectingSocket() const {
    return pending_ != nullptr ? PQsocket(pending_) : -1;
}

void ServerConnection::AbandonReconnecting() {
    if (pending_ != nullptr) {
        PQfinish(pending_);
        pending_ = nullptr;
    }
    pendingPreparing_ = false;
    pendingTimeoutMs_.reset();
}

QString ServerConnection::ConnectionOption(const char* keyword) const {
    if (connection_ == nullptr) {
        return {};
    }
    QString value;
    PQconninfoOption* options = PQconninfo(connection_);
    for (const PQconninfoOption* option = options; option != nullptr && option->keyword != nullptr;
         ++option) {
        if (std::string_view(option->keyword) == keyword && option->val != nullptr) {
            value = QString::fromUtf8(option->val);
        }
    }
    PQconninfoFree(options);
    return value;
}

void ServerConnection::ReportConnectionError(const FailureReporter& report) const {
    if (report) {
        report(TrimmedMessage(PQerrorMessage(connection_)));
    }
}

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
    PQreset(connection_);
    if (PQstatus(connection_) != CONNECTION_OK) {
        ReportConnectionError(report);
        return false;
    }
    inTransaction_ = false;
    if (!PrepareSession(report)) {
        return false;
    }
    if (reconnected_) {
        reconnected_();
    }
    return true;
}

bool ServerConnection::Execute(const ServerStatement& statement, const ServerColumnTypes& types,
                               const std::function<void(const RegisterRow&)>& handler,
                               const FailureReporter& report) {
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
    if (!SendAndAwait(
            [&] {
                return PQsendQueryParams(connection_, statement.sql.c_str(), values.count(),
                                         nullptr, values.data(), nullptr, nullptr, 0);
            },
            report)) {
        return false;
    }
    // One statement: one answer, or none when the connection was lost.
    Result result(PQgetResult(connection_));
    DropAnswers(connection_);
    const ExecStatusType status = PQresultStatus(result.get());
    if (PQstatus(connection_) == CONNECTION_OK) {
        NoteTransactionState();
    }
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        if (report) {
            report(FailureText(result.get(), connection_));
        }
        return false;
    }
    lastRowCount_ = RowCountOf(result.get());
    HandRows(result.get(), types, handler);
    return true;
}

void ServerConnection::NoteTransactionState() {
    const PGTransactionStatusType state = PQtransactionStatus(connection_);
    inTransaction_ = state == PQTRANS_INTRANS || state == PQTRANS_INERROR;
    transactionFailed_ = state == PQTRANS_INERROR;
}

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
    const ServerStatement fetch{"FETCH FORWARD " + std::to_string(partRows) + " FROM tasvel_rows",
                                {}};
    for (;;) {
        if (!Execute(fetch, types, row, report)) {
            return false;
        }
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
    const std::string copy = "COPY (" + query + ") TO STDOUT";
    if (!SendAndAwait([&] { return PQsendQuery(connection_, copy.c_str()); }, report)) {
        return false;
    }
    Result started(PQgetResult(connection_));
    if (PQresultStatus(started.get()) != PGRES_COPY_OUT) {
        DropAnswers(connection_);
        if (PQstatus(connection_) == CONNECTION_OK) {
            NoteTransactionState();
        }
        if (report) {
            report(FailureText(started.get(), connection_));
        }
        return false;
    }
    std::vector<ServerValue> values;
    std::size_t inPart = 0;
    bool silent = false;
    for (;;) {
        char* raw = nullptr;
        // Without a limit on silence libpq waits for each row itself.
        const int size = PQgetCopyData(connection_, &raw, silenceLimit_ ? 1 : 0);
        if (size == 0) {
            if (!ReadableWithin(PQsocket(connection_), *silenceLimit_)) {
                CutOff(PQsocket(connection_));
                silent = true;
            }
            PQconsumeInput(connection_);
            continue;
        }
        if (size < 0) {
            break; // -1: every row came; -2: a failure, told by the result below
        }
        const std::unique_ptr<char, CopyBufferDeleter> line(raw);
        ReadCopyLine(line.get(), size, types, values);
        if (row) {
            row(ServerRow(values));
        }
        ++lastRowCount_;
        if (++inPart == partRows) {
            inPart = 0;
            if (partDone) {
                partDone();
            }
        }
    }
    bool copied = true;
    QString failure;
    while (PGresult* raw = PQgetResult(connection_)) {
        Result result(raw);
        if (PQresultStatus(raw) != PGRES_COMMAND_OK) {
            copied = false;
            failure = FailureText(raw, connection_);
        }
    }
    if (PQstatus(connection_) == CONNECTION_OK) {
        NoteTransactionState();
    }
    if (!copied || PQstatus(connection_) != CONNECTION_OK) {
        if (report) {
            report(silent              ? SilenceText()
                   : failure.isEmpty() ? TrimmedMessage(PQerrorMessage(connection_))
                                       : failure);
        }
        return false;
    }
    // The last part, short or empty, as the cursor's last FETCH gives it.
    if (partDone) {
        partDone();
    }
    return true;
}

bool ServerConnection::CopyIn(const ServerStatement& copyStatement, const QByteArray& lines,
                              const FailureReporter& report) {
    if (!EnsureConnected(report)) {
        return false;
    }
    Result started(PQexec(connection_, copyStatement.sql.c_str()));
    if (PQresultStatus(started.get()) != PGRES_COPY_IN) {
        if (PQstatus(connection_) == CONNECTION_OK) {
            NoteTransactionState();
        }
        if (report) {
            report(FailureText(started.get(), connection_));
        }
        return false;
    }
    const bool sent = PQputCopyData(connection_, lines.constData(),
                                    static_cast<int>(lines.size())) == 1 &&
                      PQputCopyEnd(connection_, nullptr) == 1;
    bool copied = sent;
    QString failure = sent ? QString() : TrimmedMessage(PQerrorMessage(connection_));
    while (PGresult* raw = PQgetResult(connection_)) {
        Result result(raw);
        if (PQresultStatus(raw) != PGRES_COMMAND_OK) {
            copied = false;
            failure = FailureText(raw, connection_);
        } else {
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
    PQconsumeInput(connection_);
    const int self = PQbackendPID(connection_);
    while (PGnotify* notification = PQnotifies(connection_)) {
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
    return QStringLiteral("PostgreSQL %1.%2, usuario %3, base de datos %4")
        .arg(version / 10000)
        .arg(version % 10000)
        .arg(QString::fromUtf8(PQuser(connection_)), QString::fromUtf8(PQdb(connection_)));
}
