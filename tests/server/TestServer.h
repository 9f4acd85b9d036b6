#pragma once

#include <QString>
#include <QTemporaryFile>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The throwaway PostgreSQL cluster test.sh starts (scripts/test-postgres.sh): its folder comes in
// TASVEL_TEST_SERVER_DIR. Tests that need it are skipped, never passed, without it.
class TestServer {
  public:
    static std::optional<TestServer> FromEnvironment();

    // A connection string to `database` as `user`: over the cluster's socket, where the
    // superuser connects without a password, or over TCP with TLS when
    // TASVEL_TEST_SERVER_CONNINFO names the server that way ("host=localhost port=54339
    // sslmode=verify-full"), every role with its password from the password file.
    QString Connection(const QString& database, const QString& user = QStringLiteral("postgres")) const;
    // The folder of the server's Unix socket.
    // The TCP part of the connection strings, when the server is reached that way.
    static QString OverTcp();
    QString SocketFolder() const { return folder_ + QStringLiteral("/run"); }
    // Runs `sql` as the superuser in `database`; the server's error text, empty on success.
    QString Admin(const QString& database, const QString& sql) const;
    // The rows of `sql` run as the superuser, each value as the server's text ("<NULL>" for
    // NULL); a failure fails the test.
    std::vector<std::vector<std::string>> Rows(const QString& database, const QString& sql) const;

    // Stops the server (the cluster stays) and starts it again. Only on a cluster of the
    // test's own (OwnTestServer): other tests share the common one.
    void Pause() const;
    void Resume() const;

  protected:
    explicit TestServer(QString folder) : folder_(std::move(folder)) {}
    QString folder_;
};

// A cluster of the test's own, for a test that stops the server; removed when it ends. Made
// only where the common one runs (none otherwise).
class OwnTestServer : public TestServer {
  public:
    // Why none can be started here, where that is so.
    static std::optional<std::string> Unavailable();
    static std::unique_ptr<OwnTestServer> Start();
    ~OwnTestServer();
    OwnTestServer(const OwnTestServer&) = delete;
    OwnTestServer& operator=(const OwnTestServer&) = delete;

  private:
    using TestServer::TestServer;
};

// Skips a test that stops the server where it cannot have a cluster of its own.
#define SKIP_WITHOUT_OWN_TEST_SERVER()                                                          \
    if (const std::optional<std::string> why = OwnTestServer::Unavailable()) {                   \
        GTEST_SKIP() << *why;                                                                    \
    }

// Skips the test when no test server runs; otherwise `server` names it.
#define REQUIRE_TEST_SERVER(server)                                                             \
    const std::optional<TestServer> server = TestServer::FromEnvironment();                     \
    if (!server) {                                                                               \
        GTEST_SKIP() << "no test PostgreSQL server (TASVEL_TEST_SERVER_DIR); test.sh starts one"; \
    }

// A database of the test's own on the test server, dropped when it ends, and roles of its own
// whose passwords are in a password file that PGPASSFILE names while it lives.
class ScratchDatabase {
  public:
    explicit ScratchDatabase(const TestServer& server);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    const QString& Name() const { return name_; }
    // As the superuser, or as a role made by AddDesk.
    QString Connection(const QString& role = QStringLiteral("postgres")) const;
    QString Admin(const QString& sql) const { return server_.Admin(name_, sql); }
    std::vector<std::vector<std::string>> Rows(const QString& sql) const {
        return server_.Rows(name_, sql);
    }

    // A login role with the rights a desk needs on table base (which must exist), or only
    // `rights` when given. Its password is written to the password file as `filedPassword`
    // (give a different one than `password` to have it refused). Gives the role's name.
    QString AddDesk(const QString& suffix, const QString& rights = {},
                    const QString& password = QStringLiteral("clave-de-prueba"),
                    const QString& filedPassword = {});
    // A login role with no rights on anything yet, its password in the password file.
    QString AddLogin(const QString& suffix,
                     const QString& password = QStringLiteral("clave-de-prueba"),
                     const QString& filedPassword = {});
    // A role that cannot log in and owns the database, as an administrator makes the tables'
    // owner.
    QString AddDatabaseOwner(const QString& suffix);

  private:
    const TestServer& server_;
    QString name_;
    QStringList roles_;
    std::unique_ptr<QTemporaryFile> passwords_;
    QByteArray previousPassFile_;
};
