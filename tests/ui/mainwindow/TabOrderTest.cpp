// Tab through the main window and every dialog it opens goes the way the screen reads, and
// the keyboard comes back to the form when a dialog closes.

#include "tests/support/TabOrder.h"
#include "tests/register/file/RegisterTestSupport.h"
#include "tests/support/ControlById.h"
#include "tests/support/UserInput.h"
#include "tests/ui/support/MainWindowFixture.h"
#include "ui/mainwindow/MainWindowBars.h"
#include "ui/platform/DialogControls.h"
#include "ui/records/RecordListActions.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

using MainWindowTabOrderTest = MainWindowTest;

QAction* Command(CTasvelDlg& window, int command) {
    return window.findChild<QAction*>(QStringLiteral("action%1").arg(command));
}

TEST_F(MainWindowTabOrderTest, TabFollowsTheScreenInTheWindowAndInEveryDialog) {
    StoreEstablishment();
    RawExecute("datos.nxd",
               "CREATE TABLE base (id INTEGER PRIMARY KEY,ref TEXT,nombre TEXT,llegada DATE,"
               "salida DATE,pax INT,precio DOUBLE,bruto DOUBLE,iva DOUBLE,total DOUBLE);"
               "INSERT INTO base VALUES (1,'A','Ana','2016-07-05','2016-07-08',2,2.0,12.0,"
               "1.2,13.2);"
               "INSERT INTO base VALUES (2,'B','Bea','2016-09-01','2016-09-03',1,2.0,4.0,"
               "0.4,4.4)");
    CTasvelDlg& window = Start();
    ASSERT_EQ(QApplication::focusWidget(), Edit("referenceEdit"));
    EXPECT_TRUE(TabFollowsScreen(&window));

    // Each dialog is opened as the clerk opens it and walked from where it puts the focus;
    // "Cerrar" ends Resumen's round wherever it stands, so that one Tab from the list closes it.
    const auto walk = [](const char* closing = nullptr) {
        return [closing](QDialog& dialog) {
            const QWidget* last = closing != nullptr
                                      ? dialog.findChild<QWidget*>(QString::fromLatin1(closing))
                                      : nullptr;
            EXPECT_TRUE(TabFollowsScreen(&dialog, last)) << dialog.windowTitle().toStdString();
        };
    };
    const struct {
        const char* dialog;
        std::function<void()> open;
    } cases[]{
        {"Acerca de", [&] { Command(window, kCommandAbout)->trigger(); }},
        {"Ajustes", [&] { Command(window, kCommandAjustes)->trigger(); }},
        {"Exentos", [&] { Click(Button("exemptButton")); }},
        {"Modificar",
         [&] {
             QTableView* list = List();
             list->setFocus();
             list->selectRow(0);
             ops_.QueueMenuChoice(kMenuModificar);
             QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        const std::size_t runs = ops_.Modals().size();
        ops_.QueueModalScript(walk());
        c.open();
        EXPECT_EQ(ops_.Modals().size(), runs + 1);
    }

    ops_.QueueModalScript([&](QDialog& summary) {
        walk("closeButton")(summary);
        ops_.QueueModalScript([&](QDialog& periods) {
            walk()(periods);
            // Tab leaves the table of periods; the arrow keys still move through its rows.
            auto* table = periods.findChild<QTableView*>("tablePeriodos");
            ASSERT_GE(table->model()->rowCount(), 2);
            table->setFocus();
            table->setCurrentIndex(table->model()->index(0, 0));
            PressKey(table, Qt::Key_Down);
            EXPECT_EQ(table->currentIndex().row(), 1);
        });
        Click(ControlNamed<QPushButton>(&summary, "periodsButton"));
    });
    Command(window, kCommandResumen)->trigger();
    ASSERT_EQ(ops_.Modals().size(), 7u);
    EXPECT_EQ(ops_.Modals()[5].className, "CPeriodosDlg");
}

} // namespace
