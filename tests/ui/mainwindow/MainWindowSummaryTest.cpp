/*
 * Sets up a register of three stays before the window starts, then checks two things: that
 * starting the window adds one arrival index to the register, and that the "Resumen" command opens
 * the summary dialog on that register. Dialogs are driven by scripts queued on ops_ before the
 * action that opens them, and each script runs while its dialog is modal.
 */
#include "tests/register/file/RegisterTestSupport.h"
#include "tests/support/ControlById.h"
#include "tests/support/UserInput.h"
#include "tests/ui/support/MainWindowFixture.h"
#include "ui/records/RecordListActions.h"
#include "ui/summary/CReportDlg.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// One command id serves both routes to the summary: the menu action, found by the object name
// "action" plus the id, and the toolbar button, found by the id itself.
constexpr int kCommandResumen = 32782;

// Reads column 0 of every row in model order, so comparisons also check the order; an empty model
// gives an empty list.
QStringList ListIds(const QAbstractItemModel& model) {
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row) {
        ids << CellText(model, row, 0);
    }
    return ids;
}

class MainWindowSummaryTest : public MainWindowTest {
  protected:
    // The rows are written before Start, so the window opens on an existing file. Two stays arrive
    // 2016-07-05 and one arrives 2016-06-30, which the list-size checks rely on.
    void SetUp() override {
        StoreEstablishment();
        RawExecute("datos.nxd",
                   "CREATE TABLE base (id INTEGER PRIMARY KEY,ref TEXT,nombre TEXT,llegada DATE,"
                   "salida DATE,pax INT,precio DOUBLE,bruto DOUBLE,iva DOUBLE,total DOUBLE);"
                   "INSERT INTO base VALUES (1,'A','Ana','2016-07-05','2016-07-08',2,2.0,12.0,"
                   "1.2,13.2),(2,'B','Bo','2016-06-30','2016-07-02',1,2.0,4.0,0.4,4.4),"
                   "(3,'C','Cai','2016-07-05','2016-07-06',3,2.0,6.0,0.6,6.6)");
    }
};

TEST_F(MainWindowSummaryTest, TheStartGivesTheRegisterItsArrivalIndex) {
    Start();
    EXPECT_EQ(RawRows("datos.nxd", "SELECT name, tbl_name FROM sqlite_master WHERE type='index'"),
              (std::vector<std::vector<std::string>>{{"base_llegada", "base"}}));
    // Only the two rows with arrival 2016-07-05 are expected in the window's list.
    EXPECT_EQ(ListRows().size(), 2u);
}

TEST_F(MainWindowSummaryTest, ResumenRunsTheSummaryOnTheWindowsRegister) {
    CTasvelDlg& window = Start();
    // The script is queued before the trigger because the dialog is modal; it must close the
    // dialog itself, here with Cancel.
    ops_.QueueModalScript([&](QDialog& summary) {
        EXPECT_EQ(summary.parentWidget(), &window);
        auto* list = ControlNamed<QTableView>(&summary, "stayList");
        EXPECT_EQ(ListIds(*list->model()), QStringList({"1", "2", "3"}));
        EXPECT_EQ(ControlNamed<QLineEdit>(&summary, "recordsEdit")->text(), "3");
        // A stay of today's arrivals deleted here stays in the window's list.
        list->setFocus();
        list->selectRow(0);
        // The Yes answer is queued before Delete so that the confirmation box Delete raises is
        // answered.
        ops_.QueueBoxAnswer(BoxAnswer::Yes);
        PressKey(list, Qt::Key_Delete);
        EXPECT_EQ(ListIds(*list->model()), QStringList({"2", "3"}));
        Click(ControlById<QPushButton>(&summary, kCancelButtonId));
    });
    window.findChild<QAction*>(QStringLiteral("action%1").arg(kCommandResumen))->trigger();
    ASSERT_EQ(ops_.Modals().size(), 2u);
    EXPECT_EQ(ops_.Modals()[1].className, "CReportDlg");
    EXPECT_EQ(ops_.Modals()[1].caption, "Resumen");
    EXPECT_EQ(ListRows().size(), 2u);

    // The toolbar's button opens it again, on the register as it is now.
    ops_.QueueModalScript([&](QDialog& summary) {
        auto* list = ControlNamed<QTableView>(&summary, "stayList");
        EXPECT_EQ(ListIds(*list->model()), QStringList({"2", "3"}));
    });
    // The second script expects stay 1 gone, so the summary reads the register afresh each time it
    // opens.
    Click(ControlById<QToolButton>(&window, kCommandResumen));
    ASSERT_EQ(ops_.Modals().size(), 3u);
    EXPECT_EQ(ops_.Modals()[2].className, "CReportDlg");
}

} // namespace
