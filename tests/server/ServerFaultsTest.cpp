// The server register when the server is not there, goes away, or refuses.
#include "register/server/ServerStayRegister.h"
#include "tests/server/CuttingProxy.h"
#include "tests/server/TestServer.h"
#include "tests/support/MoneyValues.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

StayRecord AStay() {
    return NewStayRecord(
        u"A-1"_s, u"Peña"_s, MakeDate(2027, 2, 17), MakeDate(2027, 2, 21), 2, 2.0f,
        {.nights = 4, .bruto = Euros(16.0), .iva = Euros(1.6), .total = Euros(17.6)});
}

struct Failures {
    QStringList messages;
    FailureReporter Keep() {
        return [this](const QString& message) { messages << message; };
    }
};

// Connects to `connection` and makes the table; a failure fails the test.
void OpenWithTable(ServerStayRegister& stays, const QString& connection) {
    ASSERT_TRUE(stays.Open(connection)) << stays.LastOpenError().toStdString();
    Failures failures;
    ASSERT_TRUE(stays.PrepareStays(true, failures.Keep()))
        << failures.messages.join(u'\n').toStdString();
}

TEST(ServerFaultsTest, AServerThatIsNotThereGivesLibpqsMessage) {
    ServerStayRegister stays;
    // No server listens at this socket path, so Open fails and keeps the connection library's
    // message, which names the path.
    EXPECT_FALSE(stays.Open(u"host=/nonexistent/socket port=54329 dbname=x user=y"_s));
    EXPECT_TRUE(stays.LastOpenError().contains(u"/nonexistent/socket"_s))
        << stays.LastOpenError().toStdString();
    Failures failures;
    // An insert on a register that never opened fails with the same open error as its only
    // failure.
    EXPECT_FALSE(stays.Insert(AStay(), failures.Keep()));
    EXPECT_EQ(failures.messages, QStringList{stays.LastOpenError()});
}

TEST(ServerFaultsTest, AServerStoppedMidSessionFailsOnceThenTheRetrySaves) {
    REQUIRE_TEST_SERVER(common);
    SKIP_WITHOUT_OWN_TEST_SERVER();
    // This test stops a server of its own, so it does not use the shared one.
    const std::unique_ptr<OwnTestServer> server = OwnTestServer::Start();
    ASSERT_TRUE(server);
    ScratchDatabase database(*server);
    ServerStayRegister stays;
    ASSERT_NO_FATAL_FAILURE(OpenWithTable(stays, database.Connection()));
    Failures failures;
    ASSERT_TRUE(stays.Insert(AStay(), failures.Keep()));

    // While the server is paused, each insert fails. The first failure gives exactly one message
    // that is not empty.
    server->Pause();
    EXPECT_FALSE(stays.Insert(AStay(), failures.Keep()));
    ASSERT_EQ(failures.messages.size(), 1);
    EXPECT_FALSE(failures.messages[0].isEmpty());
    EXPECT_FALSE(stays.Insert(AStay(), failures.Keep())) << "still stopped";
    server->Resume();

    // After the server resumes, the next insert connects again and succeeds. Only the first insert
    // and this one are stored, so the register holds 2 stays.
    ASSERT_TRUE(stays.Insert(AStay(), failures.Keep()))
        << failures.messages.join(u'\n').toStdString();
    EXPECT_EQ(stays.Totals(StayFilter::Every(), failures.Keep())->registros, u"2"_s);
}

TEST(ServerFaultsTest, AWrongPasswordIsRefusedWithTheServersMessage) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    ServerStayRegister owner;
    ASSERT_NO_FATAL_FAILURE(OpenWithTable(owner, database.Connection()));
    // The desk's connection carries a password the server refuses. The error must report the
    // authentication failure and must not contain the text "otra".
    const QString desk = database.AddDesk(u"mala"_s, {}, u"buena"_s, u"otra"_s);

    ServerStayRegister stays;
    EXPECT_FALSE(stays.Open(database.Connection(desk)));
    EXPECT_TRUE(stays.LastOpenError().contains(u"password authentication failed"_s))
        << stays.LastOpenError().toStdString();
    EXPECT_FALSE(stays.LastOpenError().contains(u"otra"_s)) << "the password is never shown";
}

TEST(ServerFaultsTest, ADeskWithTheRightsItNeedsWorksAndOneWithoutInsertIsToldSo) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    ServerStayRegister owner;
    ASSERT_NO_FATAL_FAILURE(OpenWithTable(owner, database.Connection()));
    const QString desk = database.AddDesk(u"recepcion"_s);
    // This desk is given SELECT only.
    const QString reader = database.AddDesk(u"lectura"_s, u"SELECT"_s);

    Failures failures;
    ServerStayRegister stays;
    ASSERT_TRUE(stays.Open(database.Connection(desk))) << stays.LastOpenError().toStdString();
    // The owner has already made the table, so the desk prepares without leave to create it.
    ASSERT_TRUE(stays.PrepareStays(false, failures.Keep()));
    ASSERT_TRUE(stays.Insert(AStay(), failures.Keep()));
    // Id 1 is the stay just inserted; renaming it and deleting it must both work. Delete reports
    // one row removed.
    ASSERT_TRUE(stays.UpdateNames(1, u"B"_s, u"Otro"_s, failures.Keep()));
    EXPECT_EQ(stays.Delete(1, failures.Keep()), 1);
    EXPECT_TRUE(failures.messages.isEmpty()) << failures.messages.join(u'\n').toStdString();

    ServerStayRegister readOnly;
    ASSERT_TRUE(readOnly.Open(database.Connection(reader)));
    // The read-only desk opens but cannot insert. It gets exactly one failure, naming the missing
    // permission.
    EXPECT_FALSE(readOnly.Insert(AStay(), failures.Keep()));
    ASSERT_EQ(failures.messages.size(), 1);
    EXPECT_TRUE(failures.messages[0].contains(u"permission denied"_s))
        << failures.messages[0].toStdString();
}

TEST(ServerFaultsTest, ATableThatIsMissingIsNotMadeWithoutLeave) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    ServerStayRegister stays;
    ASSERT_TRUE(stays.Open(database.Connection()));
    Failures failures;
    // Without leave to create it, a missing table fails preparation with exactly one message.
    EXPECT_FALSE(stays.PrepareStays(false, failures.Keep()));
    EXPECT_EQ(failures.messages.size(), 1);
}

TEST(ServerFaultsTest, ANameWithANulCharacterIsRefusedNotCut) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    ServerStayRegister stays;
    ASSERT_NO_FATAL_FAILURE(OpenWithTable(stays, database.Connection()));
    Failures failures;
    StayRecord stay = AStay();
    stay.nombre = u"Ana"_s + QChar(0) + u"Bea"_s;
    // A name with a NUL character is refused with one failure instead of being stored cut short.
    // The register stays empty.
    EXPECT_FALSE(stays.Insert(stay, failures.Keep()));
    EXPECT_EQ(failures.messages.size(), 1);
    EXPECT_EQ(stays.Totals(StayFilter::Every(), failures.Keep())->registros, u"0"_s);
}

} // namespace

namespace {

// Ends every other connection to the scratch database, as a server restart or a network cut
// would.
void CutConnections(const ScratchDatabase& database) {
    const QString failure = database.Admin(
        QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                       "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
}

TEST(ServerFaultsTest, AConnectionCutInsideACopyKeepsNothingOfItThenConnectsAgain) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    ServerStayRegister stays;
    ASSERT_NO_FATAL_FAILURE(OpenWithTable(stays, database.Connection()));
    Failures failures;
    const std::vector<StayRecord> part{AStay(), AStay()};

    ASSERT_TRUE(stays.BeginCopy(failures.Keep()));
    ASSERT_TRUE(stays.StoreCopies(part, StayRegister::CopiedIds::New, failures.Keep()));
    CutConnections(database);
    // After the cut, each further store fails. Storing outside the transaction would have kept
    // part of the copy, so it must not happen.
    EXPECT_FALSE(stays.StoreCopies(part, StayRegister::CopiedIds::New, failures.Keep()));
    EXPECT_FALSE(stays.StoreCopies(part, StayRegister::CopiedIds::New, failures.Keep()))
        << "the transaction is gone: nothing may be stored outside it";
    // The copy ends as Dropped, with at least one failure from the stores and one from the ending.
    EXPECT_EQ(stays.EndCopy(true, failures.Keep()), StayRegister::CopyEnding::Dropped);
    EXPECT_GE(failures.messages.size(), 2);

    failures.messages.clear();
    // The totals show 0 stays, so the rows stored before the cut are gone. The insert after them
    // shows the register connects again.
    const std::optional<SummaryTotals> totals = stays.Totals(StayFilter::Every(), failures.Keep());
    ASSERT_TRUE(totals) << failures.messages.join(u'\n').toStdString();
    EXPECT_EQ(totals->registros, u"0"_s);
    EXPECT_TRUE(stays.Insert(AStay(), failures.Keep()));
}

TEST(ServerFaultsTest, AConnectionCutBetweenStatementsFailsTheNextOneOnly) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    ServerStayRegister stays;
    ASSERT_NO_FATAL_FAILURE(OpenWithTable(stays, database.Connection()));
    Failures failures;
    CutConnections(database);
    // Only the first statement after the cut fails; the next one reconnects and stores a single
    // stay.
    EXPECT_FALSE(stays.Insert(AStay(), failures.Keep()));
    EXPECT_EQ(failures.messages.size(), 1);
    EXPECT_TRUE(stays.Insert(AStay(), failures.Keep()));
    EXPECT_EQ(stays.Totals(StayFilter::Every(), failures.Keep())->registros, u"1"_s);
}

} // namespace

namespace {

TEST(ServerFaultsTest, DesksStartingTogetherOnAnEmptyDatabaseAllFindTheTable) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    constexpr int kDesks = 8;
    std::vector<QStringList> failures(kDesks);
    std::vector<std::thread> desks;
    for (int desk = 0; desk < kDesks; ++desk) {
        // Each thread has its own register and its own failure list, indexed by the desk captured
        // by value, so no two threads write to the same list.
        desks.emplace_back([&, desk] {
            ServerStayRegister stays;
            if (!stays.Open(database.Connection())) {
                failures[desk] << stays.LastOpenError();
                return;
            }
            // All eight threads may try to create the table at the same moment. Each one must end
            // with no failure.
            stays.PrepareStays(true, [&](const QString& m) { failures[desk] << m; });
        });
    }
    for (std::thread& desk : desks) {
        desk.join();
    }
    for (const QStringList& failure : failures) {
        EXPECT_TRUE(failure.isEmpty()) << failure.join(u'\n').toStdString();
    }
}

} // namespace

namespace {

// A server that falls silent (stopped dead, or a network that swallows its answers while the
// connection stays open) is given up a moment after the session's statement time-out, with a
// word of it, and the connection is lost as any other: the next statement connects again.
// Through the Unix socket of the proxy no TCP keepalive would ever notice.
TEST(ServerFaultsTest, AServerThatFallsSilentIsGivenUpSoonAfterTheStatementTimeOut) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    SKIP_WITHOUT_CUTTING_PROXY();
    CuttingProxy proxy(*server);
    ASSERT_TRUE(proxy.Listening());
    ServerStayRegister stays;
    ASSERT_NO_FATAL_FAILURE(OpenWithTable(stays, proxy.Connection(database.Name()) +
                                                     u" options='-c statement_timeout=1s'"_s));
    const QString givenUp = u"el servidor no ha respondido en 3 segundos; se da por perdida la "
                            u"conexión"_s;
    for (const QByteArray& marker : {QByteArray("INSERT INTO base"), QByteArray("COPY (")}) {
        SCOPED_TRACE(marker.toStdString());
        // The first pass silences an insert, the second a "COPY (" statement used for streaming.
        // Each must fail with only the give-up message.
        proxy.SilenceFrom(marker);
        Failures failures;
        if (marker.startsWith("INSERT")) {
            EXPECT_FALSE(stays.Insert(AStay(), failures.Keep()));
        } else {
            EXPECT_FALSE(stays.StreamStays(
                StayFilter::Every(), [](const StayList&) {}, failures.Keep()));
        }
        EXPECT_EQ(failures.messages, QStringList{givenUp});
        failures.messages.clear();
        // After each silence, the next statement must connect again and succeed.
        EXPECT_TRUE(stays.Totals(StayFilter::Every(), failures.Keep()).has_value())
            << failures.messages.join(u'\n').toStdString();
    }
}

} // namespace
