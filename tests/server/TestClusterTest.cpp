// The throwaway cluster the tests share: its superuser may run programs as the postgres system
// user, so no other local user may reach it.
#ifndef _WIN32

#include "tests/server/TestServer.h"
#include "tests/support/FileModes.h"

#include <libpq-fe.h>

#include <QtGlobal>

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(TestCluster, NoOtherUserReachesItsSocketNorConnectsAsItsSuperuser) {
    REQUIRE_TEST_SERVER(server);
    const QString folder = qEnvironmentVariable("TASVEL_TEST_SERVER_DIR");
    for (const QString& path : {folder, folder + "/run"}) {
        const std::optional<unsigned> mode = PermissionBits(path);
        ASSERT_TRUE(mode) << path.toStdString();
        EXPECT_EQ(*mode & 0077u, 0u) << path.toStdString() << " is open to others";
    }

    // Another user tries, as root can make one.
    const passwd* other = getpwnam("nobody");
    if (geteuid() != 0 || other == nullptr) {
        GTEST_SKIP() << "no other user to try as (needs root and the user nobody)";
    }
    const QByteArray connection = server->Connection(QStringLiteral("postgres")).toUtf8();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(other->pw_gid) != 0 ||
            setuid(other->pw_uid) != 0) {
            _exit(2);
        }
        PGconn* attempt = PQconnectdb(connection.constData());
        _exit(PQstatus(attempt) == CONNECTION_OK ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "could not become the other user";
    EXPECT_NE(WEXITSTATUS(status), 1) << "another user connected as the superuser";
}

} // namespace

#endif
