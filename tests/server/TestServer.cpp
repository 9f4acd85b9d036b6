/*
 * Gives tests the shared throwaway PostgreSQL cluster named by the environment, runs superuser
 * statements over short-lived libpq connections, starts and stops clusters of a test's own through
 * the shell script, and builds scratch databases with roles of their own. Connection builds either
 * a socket string from the cluster folder and a fixed port, or a TCP string from the environment;
 * Admin and Rows each open a fresh connection with it and close it before returning.
 * ScratchDatabase creates a uniquely named database on construction and drops it, and every role
 * it made, on destruction. AddLogin keeps a private password file that PGPASSFILE names until the
 * database is destroyed.
 */
#include "tests/server/TestServer.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// The socket port of every cluster the script starts.
constexpr const char* kPort = "54329";

QString Script() {
    return QStringLiteral(TASVEL_TEST_POSTGRES_SCRIPT);
}

// An ASSERT here only returns from this helper; the script gets up to 120 s.
void RunScript(const QString& action, const QString& folder) {
    QProcess script;
    script.start(Script(), {action, folder});
    ASSERT_TRUE(script.waitForFinished(120000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
}

} // namespace

std::optional<TestServer> TestServer::FromEnvironment() {
    const QString folder = qEnvironmentVariable("TASVEL_TEST_SERVER_DIR");
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return TestServer(folder);
}

// The TCP text from the environment replaces host and port entirely; otherwise, for folder /tmp/c
// and database x, this gives "host=/tmp/c/run port=54329 dbname=x user=postgres".
QString TestServer::Connection(const QString& database, const QString& user) const {
    const QString overTcp = OverTcp();
    if (!overTcp.isEmpty()) {
        return QStringLiteral("%1 dbname=%2 user=%3").arg(overTcp, database, user);
    }
    return QStringLiteral("host=%1/run port=%2 dbname=%3 user=%4")
        .arg(folder_, QLatin1String(kPort), database, user);
}

QString TestServer::OverTcp() {
    return qEnvironmentVariable("TASVEL_TEST_SERVER_CONNINFO");
}

// Both COMMAND_OK and TUPLES_OK count as success, so a SELECT succeeds too. PQfinish runs even
// when connecting failed, since libpq still allocated the connection.
QString TestServer::Admin(const QString& database, const QString& sql) const {
    PGconn* connection = PQconnectdb(Connection(database).toUtf8().constData());
    QString failure;
    if (PQstatus(connection) != CONNECTION_OK) {
        failure = QString::fromUtf8(PQerrorMessage(connection));
    } else {
        PGresult* result = PQexec(connection, sql.toUtf8().constData());
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            failure = QString::fromUtf8(PQresultErrorMessage(result));
        }
        PQclear(result);
    }
    PQfinish(connection);
    return failure;
}

// A failed connection is not checked on its own: PQexec then gives a failed or null result,
// PQresultStatus reports it as not TUPLES_OK, and PQerrorMessage carries the reason into the test
// failure.
std::vector<std::vector<std::string>> TestServer::Rows(const QString& database,
                                                       const QString& sql) const {
    std::vector<std::vector<std::string>> rows;
    PGconn* connection = PQconnectdb(Connection(database).toUtf8().constData());
    PGresult* result = PQexec(connection, sql.toUtf8().constData());
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
        ADD_FAILURE() << PQerrorMessage(connection);
    } else {
        for (int row = 0; row < PQntuples(result); ++row) {
            std::vector<std::string>& values = rows.emplace_back();
            for (int column = 0; column < PQnfields(result); ++column) {
                // NULL becomes "<NULL>" so that it differs from an empty text value.
                values.emplace_back(PQgetisnull(result, row, column)
                                        ? "<NULL>"
                                        : PQgetvalue(result, row, column));
            }
        }
    }
    PQclear(result);
    PQfinish(connection);
    return rows;
}

void TestServer::Pause() const {
    RunScript(QStringLiteral("pause"), folder_);
}

void TestServer::Resume() const {
    RunScript(QStringLiteral("resume"), folder_);
}

// Gives the reason no cluster of the test's own can run here, or nullopt when one can.
std::optional<std::string> OwnTestServer::Unavailable() {
#ifdef Q_OS_WIN
    return "a cluster of the test's own is started by a shell script, which Windows cannot run";
#else
    if (!TestServer::OverTcp().isEmpty()) {
        return "the test server is reached over TCP, where no cluster of the test's own listens";
    }
    return std::nullopt;
#endif
}

// Only where the common cluster is set up; the script prints the new cluster's folder on stdout,
// trimmed of its newline. A failed start adds a non-fatal failure and gives null.
std::unique_ptr<OwnTestServer> OwnTestServer::Start() {
    if (!FromEnvironment()) {
        return nullptr;
    }
    QProcess script;
    script.start(Script(), {QStringLiteral("start")});
    if (!script.waitForFinished(120000) || script.exitCode() != 0) {
        ADD_FAILURE() << "no cluster of the test's own: "
                      << script.readAllStandardError().toStdString();
        return nullptr;
    }
    const QString folder = QString::fromLocal8Bit(script.readAllStandardOutput()).trimmed();
    return std::unique_ptr<OwnTestServer>(new OwnTestServer(folder));
}

// The script's result is not checked; a stop that fails leaves the cluster behind.
OwnTestServer::~OwnTestServer() {
    QProcess::execute(Script(), {QStringLiteral("stop"), folder_});
}

// Process id plus an atomic counter keeps names apart between test processes sharing one server
// and between databases in one process: prueba_4321_1, then prueba_4321_2. PGPASSFILE is saved now
// so the destructor can put it back.
ScratchDatabase::ScratchDatabase(const TestServer& server) : server_(server) {
    static std::atomic<int> made{0};
    name_ = QStringLiteral("prueba_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    const QString failure = server_.Admin(QStringLiteral("postgres"),
                                          QStringLiteral("CREATE DATABASE %1").arg(name_));
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    previousPassFile_ = qgetenv("PGPASSFILE");
}

// FORCE ends sessions still connected. The database is dropped before the roles, because a role
// that owns it, as AddDatabaseOwner makes one, cannot be dropped while it does. PGPASSFILE is
// restored only if AddLogin changed it, and unset when it had been unset.
ScratchDatabase::~ScratchDatabase() {
    server_.Admin(QStringLiteral("postgres"),
                  QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
    for (const QString& role : roles_) {
        server_.Admin(QStringLiteral("postgres"), QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
    }
    if (passwords_ != nullptr) {
        if (previousPassFile_.isNull()) {
            qunsetenv("PGPASSFILE");
        } else {
            qputenv("PGPASSFILE", previousPassFile_);
        }
    }
}

QString ScratchDatabase::Connection(const QString& role) const {
    return server_.Connection(name_, role);
}

// Beyond the rights on base, USAGE on its id sequence lets the role draw ids for inserts; with no
// rights given it gets SELECT, INSERT, UPDATE and DELETE.
QString ScratchDatabase::AddDesk(const QString& suffix, const QString& rights,
                                 const QString& password, const QString& filedPassword) {
    const QString role = AddLogin(suffix, password, filedPassword);
    const QString grants = rights.isEmpty() ? QStringLiteral("SELECT, INSERT, UPDATE, DELETE") : rights;
    for (const QString& sql :
         {QStringLiteral("GRANT %1 ON base TO %2").arg(grants, role),
          QStringLiteral("GRANT USAGE ON SEQUENCE base_id_seq TO %1").arg(role)}) {
        const QString failure = Admin(sql);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
    return role;
}

// Recorded in roles_ so the destructor drops it after the database.
QString ScratchDatabase::AddDatabaseOwner(const QString& suffix) {
    const QString role = name_ + u'_' + suffix;
    for (const QString& sql : {QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(role),
                               QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(name_, role)}) {
        const QString failure = server_.Admin(QStringLiteral("postgres"), sql);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    }
    roles_ << role;
    return role;
}

// The role is named name_, '_' and the suffix; the password file is made on the first call and
// holds one line per role.
QString ScratchDatabase::AddLogin(const QString& suffix, const QString& password,
                                  const QString& filedPassword) {
    const QString role = name_ + u'_' + suffix;
    const QString failure =
        server_.Admin(QStringLiteral("postgres"),
                      QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(role, password));
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    roles_ << role;
    if (passwords_ == nullptr) {
        passwords_ = std::make_unique<QTemporaryFile>();
        EXPECT_TRUE(passwords_->open());
        // Owner-only, since libpq ignores a password file that others may read.
        passwords_->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The passwords already in force stay (over TCP, the superuser's own).
        if (!previousPassFile_.isEmpty()) {
            QFile previous(QString::fromLocal8Bit(previousPassFile_));
            if (previous.open(QIODevice::ReadOnly)) {
                passwords_->write(previous.readAll());
                passwords_->write("\n");
            }
        }
        qputenv("PGPASSFILE", passwords_->fileName().toUtf8());
    }
    // A line matching any host and port for this database and role; a filedPassword other than the
    // real one makes the login fail.
    passwords_->write(QStringLiteral("*:*:%1:%2:%3\n")
                          .arg(name_, role, filedPassword.isEmpty() ? password : filedPassword)
                          .toUtf8());
    // Flushed so that libpq, reading the file by name, sees the new line at once.
    passwords_->flush();
    return role;
}
