#pragma once

#include "register/FailureReporter.h"
#include "register/server/ServerRow.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;

// One statement for a database server: its text with $1, $2, ... where values go, and those
// values as text (a null QByteArray is SQL NULL). Clerk text is only ever a value.
struct ServerStatement {
    std::string sql;
    std::vector<QByteArray> values;
};

// The type each result column has in the register, in column order; a column beyond the list
// is text.
using ServerColumnTypes = std::vector<RegisterValueType>;

// A connection to the register's database server through libpq. Every statement commits at
// once unless a transaction was begun. When the connection is lost, the statement running
// fails with libpq's text and the next one connects again first; inside a transaction the
// next one fails too (the transaction is gone) and the one after connects again. A password
// never passes through here: libpq reads it from the user's password or service file. One
// thread at a time may use it.
//
// Nothing waits without bound: the connection is made within 10 seconds, TCP keepalives find
// a server that has gone silent, a statement waits for another program's lock at most
// kLockWait (then fails with the file register's text, "database is locked") and runs at most
// kStatementTime. The connection string may set each of these itself (connect_timeout,
// keepalives_idle, ..., or options='-c lock_timeout=...'); a server role or database that sets
// the timeouts keeps its own too. A server that stays silent for longer than the session's
// statement time-out and kSilenceGraceSeconds while an answer is awaited (a server stopped
// dead, a network that swallows everything) is given up: the statement fails, and the
// connection is lost as when the server closes it.
class ServerConnection {
  public:
    static constexpr int kLockWaitSeconds = 5;
    static constexpr int kStatementSeconds = 60;
    static constexpr int kSilenceGraceSeconds = 2;
    // The text a statement that waited too long for a lock fails with, as in the file register.
    static inline const QString kLockedText = QStringLiteral("database is locked");

    ServerConnection();
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // Connects with a libpq connection string or postgresql:// URI. False, with libpq's text in
    // LastOpenError(), when the server cannot be reached or refuses; every later statement
    // then fails with that text (until Reconnecting makes the connection).
    bool Open(const QString& connectionString);
    QString LastOpenError() const { return openError_; }
    bool IsOpen() const { return connection_ != nullptr; }
    // Open and not lost.
    bool IsHealthy() const;
    void Close();

    // Connecting again without waiting, for a program with an event loop: StartReconnecting
    // makes a new connection with what Open was given, beside the current one (if any);
    // ContinueReconnecting moves it on whenever ReconnectingSocket() is ready as the last answer
    // asked (to read or to write). Once the answer is Ready, the new connection has replaced the
    // old one, with its session prepared and LISTEN renewed. A new connection is only made
    // while no transaction is open.
    enum class Reconnecting { WaitToRead, WaitToWrite, Ready, Failed };
    Reconnecting StartReconnecting();
    Reconnecting ContinueReconnecting();
    int ReconnectingSocket() const;
    void AbandonReconnecting();

    // The value libpq connected with for one of its keywords ("keepalives_idle"); empty when
    // not connected.
    QString ConnectionOption(const char* keyword) const;

    // Runs one statement, handing each result row to `handler` (types by `types`). False, with
    // the server's or libpq's text handed to `report`, on failure.
    bool Execute(const ServerStatement& statement, const ServerColumnTypes& types,
                 const std::function<void(const RegisterRow&)>& handler,
                 const FailureReporter& report);
    bool Execute(const ServerStatement& statement, const FailureReporter& report) {
        return Execute(statement, {}, {}, report);
    }
    // Whether a transaction begun is still open (as far as the last statement knew), and
    // whether a statement in it failed, so that it can only be rolled back.
    bool InTransaction() const { return inTransaction_; }
    bool InFailedTransaction() const { return inTransaction_ && transactionFailed_; }
    // How many rows the last statement that ran changed or returned.
    long long LastRowCount() const { return lastRowCount_; }

    // Runs a query inside the transaction the caller began (through a cursor, or streamed by
    // COPY when it has no values), handing its rows in parts of at most `partRows` rows: each
    // row to `row`, then `partDone` after each part, the last one short or empty.
    bool ExecuteInParts(const ServerStatement& statement, const ServerColumnTypes& types,
                        std::size_t partRows, const std::function<void(const RegisterRow&)>& row,
                        const std::function<void()>& partDone, const FailureReporter& report);

    // Sends `lines` (COPY's text format) to a running COPY ... FROM STDIN, then ends it.
    bool CopyIn(const ServerStatement& copyStatement, const QByteArray& lines,
                const FailureReporter& report);

    // Notifications: after Listen(channel), the payloads other connections sent on it. The
    // socket to watch for them changes when the connection is made again.
    bool Listen(const char* channel, const FailureReporter& report);
    int Socket() const;
    // Reads what the server sent and gives the payloads of notifications from other
    // connections, oldest first.
    std::vector<QString> TakeNotifications();
    // Called after the connection was made again (the socket changed, LISTEN renewed).
    void SetReconnectedHandler(std::function<void()> handler) { reconnected_ = std::move(handler); }

    // The server's version and the user and database connected to, for the settings' test.
    QString Describe() const;

  private:
    Reconnecting ContinuePreparing();
    void FinishReconnecting();
    bool CopyOutInParts(const std::string& query, const ServerColumnTypes& types,
                        std::size_t partRows, const std::function<void(const RegisterRow&)>& row,
                        const std::function<void()>& partDone, const FailureReporter& report);
    bool EnsureConnected(const FailureReporter& report);
    bool PrepareSession(const FailureReporter& report);
    void ReportConnectionError(const FailureReporter& report) const;

    void NoteTransactionState();
    // Sends a query (`send` calls one of libpq's send functions) and waits for its answer as
    // AwaitAnswer does. False, with the reason told, when it could not be sent or the server
    // stayed silent; what came of the answer is then dropped.
    bool SendAndAwait(const std::function<int()>& send, const FailureReporter& report);
    // Waits for the whole answer to what was just sent; false, with the connection cut, when
    // the server stayed silent too long.
    bool AwaitAnswer(pg_conn* connection);
    // Why a statement failed after such a silence.
    QString SilenceText() const;
    // The silence limit from the session's statement time-out, in milliseconds (0: none).
    void ApplyStatementTimeout(long long timeoutMs);

    pg_conn* connection_ = nullptr;
    QString openError_;
    QByteArray location_; // as Open was given it, for connecting again
    // The connection being made by Reconnecting, and whether it is past its handshake and
    // preparing its session.
    pg_conn* pending_ = nullptr;
    bool pendingPreparing_ = false;
    // Whether a statement of the new session's preparation failed: it is given up once every
    // statement has answered.
    bool preparationFailed_ = false;
    // Whether a transaction was open when the last statement ended: a connection lost inside
    // one is not made again silently, or the statements after it would run outside it.
    bool inTransaction_ = false;
    bool transactionFailed_ = false;
    long long lastRowCount_ = 0;
    // How long the server may stay silent while an answer is awaited; none: as long as it
    // takes. From the session's statement time-out once it is known (for a connection being
    // made again, once it is ready).
    std::optional<std::chrono::milliseconds> silenceLimit_ =
        std::chrono::seconds(kStatementSeconds + kSilenceGraceSeconds);
    std::optional<long long> pendingTimeoutMs_;
    std::vector<std::string> listening_;
    std::vector<QString> pendingNotifications_;
    std::function<void()> reconnected_;
};
