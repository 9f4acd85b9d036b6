// The main window on a register on a PostgreSQL server: several desks at once, a server that is
// not there or goes away.
#include "tests/server/TestServer.h"
#include "tests/support/RawSettings.h"
#include "tests/support/UserInput.h"
#include "tests/ui/MainWindowFixture.h"
#include "ui/platform/ControlById.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

class MainWindowServerTest : public MainWindowTest {
  protected:
    // The window's register is `connection`; the establishment is configured.
    static void UseRegister(const QString& connection) {
        StoreEstablishment();
        // The register's connection string is stored under the settings key that the window reads.
        StoreSettings({{"Registro", connection}});
    }

    // Fills the form and presses Enter twice: calculate, then save.
    void SaveStay(const QString& ref, const QString& name) {
        FillStay(ref, name, QStringLiteral("2"));
        PressKey(Edit(CTasvelDlg::kPersonsEdit), Qt::Key_Return);
        PressKey(Edit(CTasvelDlg::kPersonsEdit), Qt::Key_Return);
    }

    static int ArrivalsShown(CTasvelDlg& window) {
        // The number of rows in the arrivals table is taken as the number of arrivals shown.
        return ControlById<QTableView>(&window, CTasvelDlg::kArrivalsList)->model()->rowCount();
    }

    // A second desk's window, started as the program starts it.
    std::unique_ptr<CTasvelDlg> StartSecondDesk() {
        // Clicks OK in the first dialog that the new window runs modally, so building it does not
        // block.
        ops_.QueueModalScript([](QDialog& about) { ClickOk(about); });
        auto window = std::make_unique<CTasvelDlg>();
        window->setAttribute(Qt::WA_ShowModal, true);
        window->show();
        return window;
    }
};

TEST_F(MainWindowServerTest, TwoDesksSeeEachOthersArrivalsWithinASecond) {
    // Without a test server the test does not go on.
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    UseRegister(database.Connection());
    CTasvelDlg& first = Start();
    const std::unique_ptr<CTasvelDlg> second = StartSecondDesk();
    // gtest evaluates a streamed message only on failure, so the first box is read only when one
    // exists.
    ASSERT_TRUE(ops_.Boxes().empty()) << ops_.Boxes()[0].text.toStdString();

    SaveStay(QStringLiteral("A-17"), QStringLiteral("Peña"));
    EXPECT_EQ(ArrivalsShown(first), 1);
    // Polls for up to 1000 ms while events are processed, so the second desk can refresh on its
    // own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ArrivalsShown(*second) == 1; }, 1000))
        << "the other desk's list did not refresh";
    // The third column of the list holds the guest's name.
    EXPECT_EQ(ControlById<QTableView>(second.get(), CTasvelDlg::kArrivalsList)
                  ->model()
                  ->index(0, 2)
                  .data()
                  .toString(),
              QStringLiteral("Peña"));
    EXPECT_TRUE(ops_.Boxes().empty());
}

TEST_F(MainWindowServerTest, AServerThatCannotBeReachedLeavesAWindowWithoutRegister) {
    // A socket path that does not exist makes the connection fail.
    UseRegister(QStringLiteral("host=/nonexistent/socket port=54329 dbname=registro"));
    // Without this default, the error box would fail the test as unexpected.
    ops_.AnswerUnexpectedBoxesWith(BoxAnswer::Ok);
    Start();
    ASSERT_EQ(ops_.Boxes().size(), 1u);
    EXPECT_EQ(ops_.Boxes()[0].caption, QStringLiteral("Error base de datos"));
    EXPECT_TRUE(ops_.Boxes()[0].text.contains(QStringLiteral("/nonexistent/socket")))
        << ops_.Boxes()[0].text.toStdString();
    EXPECT_FALSE(Window().Register().IsOpen());
    // With no register open, the list has no columns at all.
    EXPECT_EQ(List()->model()->columnCount(), 0);
}

TEST_F(MainWindowServerTest, ASaveWhileTheServerIsAwayKeepsTheFormAndTheRetrySaves) {
    REQUIRE_TEST_SERVER(common);
    // A server of its own, so that pausing it does not disturb the shared server of the other
    // tests.
    const std::unique_ptr<OwnTestServer> server = OwnTestServer::Start();
    ASSERT_TRUE(server);
    ScratchDatabase database(*server);
    UseRegister(database.Connection());
    Start();
    // Set after the start, so any box during start-up still fails the test.
    ops_.AnswerUnexpectedBoxesWith(BoxAnswer::Ok);

    server->Pause();
    SaveStay(QStringLiteral("A-17"), QStringLiteral("Peña"));
    ASSERT_EQ(ops_.Boxes().size(), 1u);
    EXPECT_FALSE(ops_.Boxes()[0].text.isEmpty());
    // The form keeps what was typed, so the save can be retried.
    EXPECT_EQ(Edit(CTasvelDlg::kReferenceEdit)->text(), QStringLiteral("A-17"));
    EXPECT_EQ(Edit(CTasvelDlg::kNameEdit)->text(), QStringLiteral("Peña"));
    EXPECT_EQ(ListRows().size(), 0u);

    server->Resume();
    // A single Enter is the retry; the box count staying at one shows that it raised no new error.
    PressKey(Edit(CTasvelDlg::kPersonsEdit), Qt::Key_Return);
    EXPECT_EQ(ops_.Boxes().size(), 1u) << ops_.Boxes().back().text.toStdString();
    ASSERT_EQ(ListRows().size(), 1u);
    EXPECT_EQ(ListRows()[0][2], QStringLiteral("Peña"));
}

} // namespace
