// Saves on the server register that must not be stored twice nor wait without bound: a save
// whose answer is lost after the server stored it, a table another program keeps locked, the
// time-outs every connection carries.
#include "register/server/ServerStayRegister.h"
#include "tests/server/CuttingProxy.h"
#include "tests/server/TestServer.h"
#include "tests/support/MoneyValues.h"
#include "tests/support/QStringPrint.h"

#include <libpq-fe.h>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Outcome = StayRegister::SaveOutcome;

// Every call with the same ref gives equal values, so saves repeated under one key match the stay
// stored first: 4 nights, bruto 16.00 plus iva 1.60 gives total 17.60.
StayRecord AStay(const QString& ref = u"A-1"_s) {
    return NewStayRecord(
        ref, u"Peña"_s, MakeDate(2027, 2, 17), MakeDate(2027, 2, 21), 2, 2.0f,
        {.nights = 4, .bruto = Euros(16.0), .iva = Euros(1.6), .total = Euros(17.6)});
}

// Collects each message a register call reports, so a test can count the messages and print them
// when an expectation fails.
struct Failures {
    QStringList messages;
    // The reporter captures this, so the Failures must outlive every call that was given it; each
    // report appends one entry.
    FailureReporter Keep() {
        return [this](const QString& message) { messages << message; };
    }
    std::string Text() const { return messages.join(u'\n').toStdString(); }
};

// ASSERT in a void helper only returns from the helper, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE to stop the test when opening or preparing the table fails.
void OpenWithTable(ServerStayRegister& stays, const QString& connection) {
    ASSERT_TRUE(stays.Open(connection)) << stays.LastOpenError().toStdString();
    Failures failures;
    ASSERT_TRUE(stays.PrepareStays(true, failures.Keep())) << failures.Text();
}

TEST(ServerSavesTest, ASaveWhoseAnswerIsLostAfterTheServerStoredItIsStoredOnceOnTheRetry) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    // The scratch database is made before the skip check; its destructor drops it either way.
    SKIP_WITHOUT_CUTTING_PROXY();
    CuttingProxy proxy(*server);
    ASSERT_TRUE(proxy.Listening());
    ServerStayRegister stays;
    ASSERT_NO_FATAL_FAILURE(OpenWithTable(stays, proxy.Connection(database.Name())));
    // The retry below can only be recognised if the register stores the save key with the row.
    ASSERT_TRUE(stays.KeepsSaveKeys());
    const QUuid key = QUuid::createUuid();

    // The server runs the INSERT and answers, then the proxy cuts the connection, so the client
    // sees a failure although the row exists.
    proxy.CutAfterAnswerTo("INSERT INTO base");
    Failures failures;
    // The save is reported as failed, with exactly one message and exactly one cut, while the
    // table holds row 1.
    EXPECT_EQ(stays.Save(AStay(), key, failures.Keep()), Outcome::Failed);
    ASSERT_EQ(proxy.Cuts(), 1);
    EXPECT_EQ(failures.messages.size(), 1) << failures.Text();
    ASSERT_EQ(database.Rows(u"SELECT id, ref FROM base"_s), (Rows{{"1", "A-1"}}))
        << "the server stored the stay before its answer was lost";

    failures.messages.clear();
    // The retry under the same key finds row 1 instead of inserting again, and LastInsertedId
    // gives its id so the caller can go on as after a first save that succeeded.
    EXPECT_EQ(stays.Save(AStay(), key, failures.Keep()), Outcome::AlreadyStored) << failures.Text();
    EXPECT_EQ(stays.LastInsertedId(failures.Keep()), 1);
    // A third save still finds it, and the count stays at one row.
    EXPECT_EQ(stays.Save(AStay(), key, failures.Keep()), Outcome::AlreadyStored);
    EXPECT_EQ(database.Rows(u"SELECT count(*) FROM base"_s), (Rows{{"1"}}));

    // Another computed stay, even with the same figures, is another stay.
    EXPECT_EQ(stays.Save(AStay(), QUuid::createUuid(), failures.Keep()), Outcome::Stored);
    // A fresh key stores a second row, id 2, although every figure is the same.
    EXPECT_EQ(stays.LastInsertedId(failures.Keep()), 2);
    EXPECT_TRUE(failures.messages.isEmpty()) << failures.Text();
}

// A key stands for one computed stay: a save under it with any stored value changed (the next
// guest typed over a form whose save failed) is refused, never taken for the stay stored first.
TEST(ServerSavesTest, AKeyAlreadyStoredWithOtherValuesIsRefusedNotTakenForTheFirstStay) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    ServerStayRegister stays;
    ASSERT_NO_FATAL_FAILURE(OpenWithTable(stays, database.Connection()));
    ASSERT_TRUE(stays.KeepsSaveKeys());
    // Each case changes one stored value of the first stay; the last swaps its exemptions for
    // other counts and no note.
    struct Case {
        const char* change;
        std::function<void(StayRecord&)> apply;
    };
    const std::vector<Case> cases{
        {"reference", [](StayRecord& stay) { stay.ref = u"A-2"_s; }},
        {"name", [](StayRecord& stay) { stay.nombre = u"Ruiz"_s; }},
        {"persons", [](StayRecord& stay) { stay.pax = 3; }},
        {"arrival", [](StayRecord& stay) { stay.llegada = MakeDate(2027, 2, 18); }},
        {"departure", [](StayRecord& stay) { stay.salida = MakeDate(2027, 2, 22); }},
        {"rate", [](StayRecord& stay) { stay.precio = 3.0f; }},
        {"total", [](StayRecord& stay) { stay.total = Euros(17.61); }},
        {"exemptions",
         [](StayRecord& stay) {
             stay.exemptions = {{1, 0, 0, 0}, {}};
         }},
    };
    // Two rounds: one on a stay without exemptions and one on a stay with exemptions and a note,
    // so a changed exemption is checked both ways. Each round has its own key and ref (A-1, E-1),
    // so its rows stand apart.
    for (const bool exempt : {false, true}) {
        StayRecord first = AStay(exempt ? u"E-1"_s : u"A-1"_s);
        if (exempt) {
            first.exemptions = {{0, 2, 0, 0}, u"C-7"_s};
        }
        const QUuid key = QUuid::createUuid();
        Failures failures;
        ASSERT_EQ(stays.Save(first, key, failures.Keep()), Outcome::Stored) << failures.Text();
        // The id the refusals must name: 1 in the first round, 2 in the second.
        const std::optional<RecordId> firstId = stays.LastInsertedId(failures.Keep());
        for (const Case& c : cases) {
            StayRecord other = first;
            c.apply(other);
            Failures refused;
            // Each changed save under the stored key fails with exactly one message, which begins
            // by naming the stay already stored under that key, and adds no row.
            EXPECT_EQ(stays.Save(other, key, refused.Keep()), Outcome::Failed) << c.change;
            ASSERT_EQ(refused.messages.size(), 1) << c.change;
            EXPECT_TRUE(refused.messages[0].startsWith(
                u"Con esta clave de guardado ya está guardada otra estancia (id %1)"_s.arg(
                    *firstId)))
                << refused.Text();
        }
        // The same stay again, as `tasvel-cli save` retries it, is the one stored.
        EXPECT_EQ(stays.Save(first, key, failures.Keep()), Outcome::AlreadyStored)
            << failures.Text();
        // After every refusal the unchanged stay under the same key still reports the first id.
        EXPECT_EQ(stays.LastInsertedId(failures.Keep()), firstId);
        EXPECT_TRUE(failures.messages.isEmpty()) << failures.Text();
    }
    // Only the two first saves added rows; every refused save left none.
    EXPECT_EQ(database.Rows(u"SELECT ref FROM base ORDER BY id"_s), (Rows{{"A-1"}, {"E-1"}}));
    // Only the exempt stay, id 2, has a row in exentos, holding the values it was first saved with
    // (2 and C-7), not those of any refused change.
    EXPECT_EQ(database.Rows(u"SELECT id, salud, nota FROM exentos"_s), (Rows{{"2", "2", "C-7"}}));
}

// Another program's transaction that holds table base locked until it ends.
class TableLock {
  public:
    // Opens a libpq connection of its own and, in one PQexec, begins a transaction and takes the
    // lock; held_ records only whether that succeeded. Nothing commits, so the lock lasts until
    // the connection closes.
    TableLock(const ScratchDatabase& database, const char* mode)
        : connection_(PQconnectdb(database.Connection().toUtf8().constData())) {
        PGresult* result = PQexec(
            connection_, (std::string("BEGIN; LOCK TABLE base IN ") + mode + " MODE").c_str());
        held_ = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
    }
    ~TableLock() { Release(); }
    bool Held() const { return held_; }
    // Closing the connection ends its transaction and frees the lock; a second call, or the
    // destructor after an explicit Release, does nothing because connection_ is null.
    void Release() {
        if (connection_ != nullptr) {
            PQfinish(connection_);
            connection_ = nullptr;
        }
    }

  private:
    // Owned here; closing it is the only way the lock ends.
    PGconn* connection_;
    bool held_ = false;
};

// lock_timeout=300 in the options makes the server stop waiting after 300 ms, so the save fails
// soon instead of waiting the 5s the program sets by default.
TEST(ServerSavesTest, ASaveBehindALockHeldTooLongIsRefusedAsInTheFileAndTheRetrySavesOnce) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    ServerStayRegister stays;
    // The wait is the connection string's own, shorter than the program's.
    ASSERT_NO_FATAL_FAILURE(
        OpenWithTable(stays, database.Connection() + u" options='-c lock_timeout=300'"_s));
    const QUuid key = QUuid::createUuid();
    // EXCLUSIVE mode conflicts with the lock an INSERT takes, so the save waits on it.
    TableLock lock(database, "EXCLUSIVE");
    ASSERT_TRUE(lock.Held());

    Failures failures;
    EXPECT_EQ(stays.Save(AStay(), key, failures.Keep()), Outcome::Failed);
    // The time-out comes back as exactly one message with this text.
    EXPECT_EQ(failures.messages, QStringList{u"database is locked"_s});
    // The lock is freed before counting, and the failed save left no row.
    lock.Release();
    EXPECT_EQ(database.Rows(u"SELECT count(*) FROM base"_s), (Rows{{"0"}}));

    failures.messages.clear();
    // The failed save's key was not kept, so the retry under it stores once and a further save
    // finds it.
    EXPECT_EQ(stays.Save(AStay(), key, failures.Keep()), Outcome::Stored) << failures.Text();
    EXPECT_EQ(stays.Save(AStay(), key, failures.Keep()), Outcome::AlreadyStored);
    EXPECT_EQ(database.Rows(u"SELECT count(*) FROM base"_s), (Rows{{"1"}}));
}

// One row of the table below: text appended to the connection string, the setting to read back,
// and the text it must show.
struct SessionCase {
    const char* added;   // to the connection string
    const char* setting; // a server setting (SHOW) or, with a '_' prefix, a libpq keyword
    const char* value;
};

// GoogleTest uses this to name a parameter in its output instead of dumping its bytes.
void PrintTo(const SessionCase& session, std::ostream* out) {
    *out << session.setting << " with \"" << session.added << '"';
}

class SessionBoundsTest : public ::testing::TestWithParam<SessionCase> {};

// A setting starting with '_' is read, past the prefix, from the connection's libpq options (e.g.
// "_connect_timeout" reads connect_timeout); any other through SHOW on the server.
TEST_P(SessionBoundsTest, AreTheProgramsUnlessTheConnectionStringSetsThem) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    ServerConnection connection;
    ASSERT_TRUE(connection.Open(database.Connection() + u' ' + QString::fromUtf8(GetParam().added)))
        << connection.LastOpenError().toStdString();
    const std::string setting = GetParam().setting;
    QString value;
    if (setting.front() == '_') {
        value = connection.ConnectionOption(setting.c_str() + 1);
    } else {
        Failures failures;
        ASSERT_TRUE(connection.Execute(
            {"SHOW " + setting, {}}, {RegisterValueType::Text},
            [&value](const RegisterRow& row) { value = row.text(0); }, failures.Keep()))
            << failures.Text();
    }
    EXPECT_EQ(value, QString::fromUtf8(GetParam().value));
}

// With nothing added the program's own values show, a value the connection string sets wins, and
// options that set something else leave the program's lock_timeout at 5s.
INSTANTIATE_TEST_SUITE_P(
    Settings, SessionBoundsTest,
    ::testing::Values(SessionCase{"", "lock_timeout", "5s"},
                      SessionCase{"", "statement_timeout", "1min"},
                      SessionCase{"options='-c lock_timeout=250ms'", "lock_timeout", "250ms"},
                      SessionCase{"options='-c statement_timeout=0'", "statement_timeout", "0"},
                      SessionCase{"options='-c search_path=public'", "lock_timeout", "5s"},
                      SessionCase{"", "_keepalives", "1"},
                      SessionCase{"", "_keepalives_idle", "30"},
                      SessionCase{"keepalives_idle=7", "_keepalives_idle", "7"},
                      SessionCase{"", "_connect_timeout", "10"},
                      SessionCase{"connect_timeout=3", "_connect_timeout", "3"},
                      SessionCase{"", "_tcp_user_timeout", "60000"}));

// The owner's register is opened first so that table base exists before AddDesk grants on it.
TEST(ServerSavesTest, TheTimeOutsARoleWasGivenByItsAdministratorStay) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    ServerStayRegister owner;
    ASSERT_NO_FATAL_FAILURE(OpenWithTable(owner, database.Connection()));
    const QString desk = database.AddDesk(u"paciente"_s);
    // Admin gives an empty string on success. A per-role setting applies at login, and the
    // program's defaults must not override it: SHOW must give 42s, not 5s.
    ASSERT_EQ(database.Admin(u"ALTER ROLE %1 SET lock_timeout = '42s'"_s.arg(desk)), u""_s);
    ServerConnection connection;
    ASSERT_TRUE(connection.Open(database.Connection(desk)))
        << connection.LastOpenError().toStdString();
    QString value;
    // No failure reporter is given, so if the statement fails value stays empty and the
    // expectation below fails.
    connection.Execute({"SHOW lock_timeout", {}}, {RegisterValueType::Text},
                       [&value](const RegisterRow& row) { value = row.text(0); }, {});
    EXPECT_EQ(value, u"42s"_s);
}

} // namespace
