// The main window on a register on a PostgreSQL server: several desks at once, a server that is
// not there or goes away.
#include "register/server/ServerStayRegister.h"
#include "tests/server/CuttingProxy.h"
#include "tests/server/TestServer.h"
#include "tests/support/ControlById.h"
#include "tests/support/MoneyValues.h"
#include "tests/support/RawSettings.h"
#include "tests/support/UserInput.h"
#include "tests/ui/support/MainWindowFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// Fixture for a register held on a server. UseRegister writes the connection into the settings
// before Start, and the helpers read the list, the status label and the server's row count.
class MainWindowServerTest : public MainWindowTest {
  protected:
    // The window's register is `connection`; the establishment is configured.
    static void UseRegister(const QString& connection) {
        StoreEstablishment();
        StoreSettings({{"Registro", connection}});
    }

    // Fills the form and presses Enter twice: calculate, then save.
    void SaveStay(const QString& ref, const QString& name) {
        FillStay(ref, name, QStringLiteral("2"));
        PressKey(Edit("personsEdit"), Qt::Key_Return);
        PressKey(Edit("personsEdit"), Qt::Key_Return);
    }

    // Takes the window as a parameter so that the second desk's list can be counted as well as the
    // fixture's own window.
    static int ArrivalsShown(CTasvelDlg& window) {
        return ControlNamed<QTableView>(&window, "arrivalsList")->model()->rowCount();
    }

    // What the status bar says of the register: empty while it can be reached.
    QString RegisterState() {
        return Window().findChild<QLabel*>(QStringLiteral("registerState"))->text();
    }

    // The register's rows as the server holds them.
    static std::size_t StoredStays(const ScratchDatabase& database) {
        // Rows returns text, so the count from the first cell of the first row is parsed with
        // stoul.
        return static_cast<std::size_t>(
            std::stoul(database.Rows(QStringLiteral("SELECT count(*) FROM base"))[0][0]));
    }

    // A second desk's window, started as the program starts it.
    std::unique_ptr<CTasvelDlg> StartSecondDesk() {
        // The About box of a starting window is answered from the modal queue, so its script has
        // to be queued before the window is created and shown.
        ops_.QueueModalScript([](QDialog& about) { ClickOk(about); });
        auto window = std::make_unique<CTasvelDlg>();
        window->setAttribute(Qt::WA_ShowModal, true);
        window->show();
        return window;
    }
};

TEST_F(MainWindowServerTest, TwoDesksSeeEachOthersArrivalsWithinASecond) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    UseRegister(database.Connection());
    CTasvelDlg& first = Start();
    const std::unique_ptr<CTasvelDlg> second = StartSecondDesk();
    // The streamed message is only built when the assertion fails, and at that point at least one
    // box exists, so indexing [0] is valid.
    ASSERT_TRUE(ops_.Boxes().empty()) << ops_.Boxes()[0].text.toStdString();

    SaveStay(QStringLiteral("A-17"), QStringLiteral("Peña"));
    EXPECT_EQ(ArrivalsShown(first), 1);
    // The second desk gets the new stay without any input of its own. The test polls for up to
    // 1000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ArrivalsShown(*second) == 1; }, 1000))
        << "the other desk's list did not refresh";
    EXPECT_EQ(ControlNamed<QTableView>(second.get(), "arrivalsList")
                  ->model()
                  ->index(0, 2)
                  .data()
                  .toString(),
              QStringLiteral("Peña"));
    EXPECT_TRUE(ops_.Boxes().empty());
}

TEST_F(MainWindowServerTest, AServerThatCannotBeReachedLeavesAWindowWithoutRegister) {
    // The socket directory does not exist, so the connection fails at start and the box text
    // quotes that path.
    UseRegister(QStringLiteral("host=/nonexistent/socket port=54329 dbname=registro"));
    ops_.AnswerUnexpectedBoxesWith(BoxAnswer::Ok);
    Start();
    ASSERT_EQ(ops_.Boxes().size(), 1u);
    EXPECT_EQ(ops_.Boxes()[0].caption, QStringLiteral("Error base de datos"));
    EXPECT_TRUE(ops_.Boxes()[0].text.contains(QStringLiteral("/nonexistent/socket")))
        << ops_.Boxes()[0].text.toStdString();
    EXPECT_FALSE(Window().Register().IsOpen());
    // The list still has its seven columns even though the register is closed, unlike a SQLite
    // file that cannot be opened, which leaves zero columns.
    EXPECT_EQ(List()->model()->columnCount(), 7);
}

TEST_F(MainWindowServerTest, AServerDownAtStartLeavesAWindowThatQuotesAndOpensTheRegisterOnceBack) {
    REQUIRE_TEST_SERVER(common);
    // Pause and Resume need a server owned by this test. The shared server is only checked for.
    SKIP_WITHOUT_OWN_TEST_SERVER();
    const std::unique_ptr<OwnTestServer> server = OwnTestServer::Start();
    ASSERT_TRUE(server);
    ScratchDatabase database(*server);
    {
        // Another desk stored a stay arriving today before the server went down.
        ServerStayRegister stays;
        // This stay is written straight through a ServerStayRegister inside its own scope,
        // standing in for another desk, before the server is paused.
        ASSERT_TRUE(stays.Open(database.Connection()));
        ASSERT_TRUE(stays.PrepareStays(true, {}));
        ASSERT_TRUE(stays.Insert(
            NewStayRecord(QStringLiteral("B-1"), QStringLiteral("Otra mesa"), kToday,
                          AddDays(kToday, 2), 1, 2.0f,
                          {.nights = 2, .bruto = Euros(4), .iva = Euros(0.4), .total = Euros(4.4)}),
            {}));
    }
    UseRegister(database.Connection());
    // The server is paused before Start, so the window's first attempt to open the register fails.
    server->Pause();
    ops_.AnswerUnexpectedBoxesWith(BoxAnswer::Ok);
    Start();

    ASSERT_EQ(ops_.Boxes().size(), 1u);
    EXPECT_EQ(ops_.Boxes()[0].caption, QStringLiteral("Error base de datos"));
    // The settings are read as with a register: the establishment, its rate, the list's columns.
    EXPECT_EQ(Edit("establishmentEdit")->text(), QStringLiteral("Hotel Sol"));
    EXPECT_EQ(Label("rateLabel")->text(), QStringLiteral("2,00 €"));
    EXPECT_EQ(List()->model()->columnCount(), 7);
    EXPECT_TRUE(RegisterState().contains(QStringLiteral("Registro no disponible")))
        << RegisterState().toStdString();

    FillStay(QStringLiteral("A-17"), QStringLiteral("Peña"), QStringLiteral("2"));
    PressKey(Edit("personsEdit"), Qt::Key_Return);
    // Calculation works without a register: 2 persons × 7 nights (05/07 to 12/07) × 2,00 € =
    // 28,00, plus 10 % (2,80), gives 30,80.
    EXPECT_EQ(Figures(), QStringList({"28,00", "2,80", "30,80"}));
    PressKey(Edit("personsEdit"), Qt::Key_Return);
    // The second Enter tries to save. It fails with a second box and the form is kept.
    ASSERT_EQ(ops_.Boxes().size(), 2u);
    EXPECT_TRUE(ops_.Boxes()[1].text.startsWith(QStringLiteral("El registro no está abierto")))
        << ops_.Boxes()[1].text.toStdString();
    EXPECT_EQ(Edit("referenceEdit")->text(), QStringLiteral("A-17"));

    server->Resume();
    // The register must be reopened without any input once the server is back. The test waits up
    // to 60 s for the other desk's stay to appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ListRows().size() == 1; }, 60000))
        << "the register was not opened when the server came back";
    EXPECT_EQ(ListRows()[0][2], QStringLiteral("Otra mesa"));
    EXPECT_EQ(RegisterState(), QString());

    // The kept form is saved by one more Enter with no new box, and it becomes the second stored
    // stay.
    PressKey(Edit("personsEdit"), Qt::Key_Return);
    EXPECT_EQ(ops_.Boxes().size(), 2u) << ops_.Boxes().back().text.toStdString();
    ASSERT_EQ(ListRows().size(), 2u);
    EXPECT_EQ(ListRows()[1][2], QStringLiteral("Peña"));
    EXPECT_EQ(StoredStays(database), 2u);
}

TEST_F(MainWindowServerTest, AfterTheServerRestartsWhileIdleTodaysArrivalsAreReadAgainUnasked) {
    REQUIRE_TEST_SERVER(common);
    SKIP_WITHOUT_OWN_TEST_SERVER();
    const std::unique_ptr<OwnTestServer> server = OwnTestServer::Start();
    ASSERT_TRUE(server);
    ScratchDatabase database(*server);
    UseRegister(database.Connection());
    Start();
    ASSERT_TRUE(ops_.Boxes().empty()) << ops_.Boxes()[0].text.toStdString();

    // A stay whose announcement never reached this desk.
    ASSERT_EQ(database.Admin(QStringLiteral(
                  "INSERT INTO base (ref,nombre,llegada,salida,pax,precio,bruto,iva,total) "
                  "VALUES ('B-1','Sin aviso','2016-07-05','2016-07-07',1,2,4,0.4,4.4)")),
              QString());
    // This insert bypassed the window's notifications, so the list stays empty after 200 ms. That
    // proves the later row comes from reading the list again.
    QTest::qWait(200);
    ASSERT_EQ(ListRows().size(), 0u);

    server->Pause();
    // The test waits up to 30 s for the status label to show that the connection is lost.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !RegisterState().isEmpty(); }, 30000))
        << "the lost connection was not shown";
    server->Resume();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ListRows().size() == 1; }, 60000))
        << "today's arrivals were not read again";
    EXPECT_EQ(ListRows()[0][2], QStringLiteral("Sin aviso"));
    EXPECT_EQ(RegisterState(), QString());
    EXPECT_TRUE(ops_.Boxes().empty());

    SaveStay(QStringLiteral("A-17"), QStringLiteral("Peña"));
    EXPECT_TRUE(ops_.Boxes().empty());
    EXPECT_EQ(ListRows().size(), 2u);
}

TEST_F(MainWindowServerTest, GuardarPressedAgainAfterALostAnswerStoresTheStayOnce) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    SKIP_WITHOUT_CUTTING_PROXY();
    CuttingProxy proxy(*server);
    ASSERT_TRUE(proxy.Listening());
    UseRegister(proxy.Connection(database.Name()));
    Start();
    ops_.AnswerUnexpectedBoxesWith(BoxAnswer::Ok);

    FillStay(QStringLiteral("A-17"), QStringLiteral("Peña"), QStringLiteral("2"));
    PressKey(Edit("personsEdit"), Qt::Key_Return);
    // The proxy lets the server answer the insert and then cuts the connection, so the stay is
    // stored but the window never gets the answer.
    proxy.CutAfterAnswerTo("INSERT INTO base");
    PressKey(Edit("personsEdit"), Qt::Key_Return);
    ASSERT_EQ(proxy.Cuts(), 1);
    ASSERT_EQ(ops_.Boxes().size(), 1u);
    EXPECT_EQ(ops_.Boxes()[0].style, BoxStyle::Warning);
    EXPECT_EQ(Edit("referenceEdit")->text(), QStringLiteral("A-17"));
    ASSERT_EQ(StoredStays(database), 1u) << "the server stored it before the answer was lost";

    // Saving the same form again is recognised as already stored. The form is cleared, and the
    // count on the server stays at 1.
    PressKey(Edit("personsEdit"), Qt::Key_Return);
    ASSERT_EQ(ops_.Boxes().size(), 2u);
    EXPECT_TRUE(ops_.Boxes()[1].text.startsWith(QStringLiteral("Esta estancia ya estaba guardada")))
        << ops_.Boxes()[1].text.toStdString();
    EXPECT_EQ(Edit("referenceEdit")->text(), QString());
    EXPECT_EQ(StoredStays(database), 1u);
    ASSERT_EQ(ListRows().size(), 1u);

    // The next calculation is another stay, stored even with the same figures.
    FillStay(QStringLiteral("A-18"), QStringLiteral("Peña"), QStringLiteral("2"));
    PressKey(Edit("personsEdit"), Qt::Key_Return);
    PressKey(Edit("personsEdit"), Qt::Key_Return);
    EXPECT_EQ(ops_.Boxes().size(), 2u);
    EXPECT_EQ(StoredStays(database), 2u);
}

// After a save whose answer was lost the figures stay; the group's next guest typed over the
// reference and the name is another stay, stored under a key of its own, while the first one
// pressed again is recognised as stored.
TEST_F(MainWindowServerTest, TheNextGuestTypedOverAFormWhoseAnswerWasLostIsStoredToo) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    SKIP_WITHOUT_CUTTING_PROXY();
    CuttingProxy proxy(*server);
    ASSERT_TRUE(proxy.Listening());
    UseRegister(proxy.Connection(database.Name()));
    Start();
    ops_.AnswerUnexpectedBoxesWith(BoxAnswer::Ok);

    FillStay(QStringLiteral("A-17"), QStringLiteral("Peña"), QStringLiteral("2"));
    PressKey(Edit("personsEdit"), Qt::Key_Return);
    proxy.CutAfterAnswerTo("INSERT INTO base");
    PressKey(Edit("personsEdit"), Qt::Key_Return);
    ASSERT_EQ(proxy.Cuts(), 1);
    ASSERT_EQ(ops_.Boxes().size(), 1u);
    ASSERT_EQ(StoredStays(database), 1u);

    // Only the reference and the name are retyped. The figures from the lost save stay, so the
    // single Enter that follows saves without recalculating.
    Retype("referenceEdit", QStringLiteral("A-18"));
    Retype("nameEdit", QStringLiteral("Ruiz"));
    PressKey(Edit("personsEdit"), Qt::Key_Return);
    EXPECT_EQ(ops_.Boxes().size(), 1u) << ops_.Boxes().back().text.toStdString();
    // Both stays are on the server in id order, each under its own row.
    EXPECT_EQ(database.Rows(QStringLiteral("SELECT ref, nombre FROM base ORDER BY id")),
              (std::vector<std::vector<std::string>>{{"A-17", "Peña"}, {"A-18", "Ruiz"}}));
}

TEST_F(MainWindowServerTest, ASaveWhileTheServerIsAwayKeepsTheFormAndTheRetrySaves) {
    REQUIRE_TEST_SERVER(common);
    SKIP_WITHOUT_OWN_TEST_SERVER();
    const std::unique_ptr<OwnTestServer> server = OwnTestServer::Start();
    ASSERT_TRUE(server);
    ScratchDatabase database(*server);
    UseRegister(database.Connection());
    Start();
    ops_.AnswerUnexpectedBoxesWith(BoxAnswer::Ok);

    server->Pause();
    // Saving while the server is paused gives one box and leaves the reference, the name and the
    // list unchanged.
    SaveStay(QStringLiteral("A-17"), QStringLiteral("Peña"));
    ASSERT_EQ(ops_.Boxes().size(), 1u);
    EXPECT_FALSE(ops_.Boxes()[0].text.isEmpty());
    EXPECT_EQ(Edit("referenceEdit")->text(), QStringLiteral("A-17"));
    EXPECT_EQ(Edit("nameEdit")->text(), QStringLiteral("Peña"));
    EXPECT_EQ(ListRows().size(), 0u);

    server->Resume();
    // After Resume, one Enter retries the save with the kept form. No new box appears and the list
    // gains the row.
    PressKey(Edit("personsEdit"), Qt::Key_Return);
    EXPECT_EQ(ops_.Boxes().size(), 1u) << ops_.Boxes().back().text.toStdString();
    ASSERT_EQ(ListRows().size(), 1u);
    EXPECT_EQ(ListRows()[0][2], QStringLiteral("Peña"));
}

} // namespace
