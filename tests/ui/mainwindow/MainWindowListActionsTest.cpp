// Today's arrivals in the main window reach the shared list actions: the context menu, the
// Delete key, and the refill after the record editor.
#include "register/file/RegisterDatabase.h"
#include "register/file/RegisterStatements.h"
#include "tests/support/ControlById.h"
#include "tests/support/MoneyValues.h"
#include "tests/support/UserInput.h"
#include "tests/ui/support/MainWindowFixture.h"
#include "tests/ui/support/RecordMenuItems.h"
#include "ui/records/RecordListActions.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Fixture for the list tests: StoreTodaysStays puts two stays arriving today into the register
// file before Start, and the two row helpers act on column 1 of a row through real mouse events,
// so selection and the context menu pass through the window's own event handling.
class MainWindowListActionsTest : public MainWindowTest {
  protected:
    // Two stays arriving today, stored before the window starts.
    void StoreTodaysStays() {
        RegisterDatabase db;
        ASSERT_TRUE(db.Open(CTasvelDlg::kRegisterFile));
        ASSERT_TRUE(db.Execute(CreateBaseTable()));
        // Each name gives a reference of "R-" plus its first letter: "Peña" becomes "R-P" and
        // "O'Brien" becomes "R-O".
        for (const QString& name : {QStringLiteral("Peña"), QStringLiteral("O'Brien")}) {
            StayRecord stay;
            stay.ref = QStringLiteral("R-") + name.left(1);
            stay.nombre = name;
            stay.llegada = kToday;
            stay.salida = AddDays(kToday, 3);
            stay.pax = 2;
            // The figures agree with each other: 2 persons × 3 nights × 2.0 = 12.0 gross, 10 % of
            // that is 1.2, and 12.0 + 1.2 = 13.2 in total.
            stay.precio = 2.0f;
            stay.bruto = Euros(12.0);
            stay.iva = Euros(1.2);
            stay.total = Euros(13.2);
            // A failed ASSERT inside this helper returns from the helper only, so the calling test
            // keeps running.
            ASSERT_TRUE(db.Execute(InsertStay(stay)));
        }
    }

    void SelectRow(int row) {
        QTableView* list = List();
        list->setFocus();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(list->model()->index(row, 1)).center());
    }

    void RightClickRow(int row) {
        QTableView* list = List();
        // The right click goes to the window's handle at the row's centre mapped into window
        // coordinates, so the window dispatches it the way it would a real click.
        const QPoint at = list->visualRect(list->model()->index(row, 1)).center();
        QTest::mouseClick(Window().windowHandle(), Qt::RightButton, Qt::NoModifier,
                          list->viewport()->mapTo(&Window(), at));
    }
};

TEST_F(MainWindowListActionsTest, ImprimirFromTheMenuPrintsTheSelectedStay) {
    StoreEstablishment();
    StoreTodaysStays();
    Start();
    SelectRow(0);
    // The choice is queued before the right click because the menu is answered from this queue
    // while the click is being handled.
    ops_.QueueMenuChoice(kMenuImprimir);
    RightClickRow(0);

    ASSERT_EQ(ops_.Menus().size(), 1u);
    EXPECT_EQ(ops_.Menus()[0].items, ExpectedRecordMenu(true, true));
    EXPECT_EQ(ops_.Menus()[0].owner, &Window());
    ASSERT_EQ(printer_.Printouts().size(), 1u);
    QStringList texts;
    for (const FakeDraw& draw : printer_.Printouts()[0]->draws) {
        texts << draw.text;
    }
    // Lines are separated by "\r". "Días: 3" is the span from 05/07 to 08/07, and the amounts use
    // a decimal comma.
    EXPECT_TRUE(texts.contains("Referencia: R-P\rNombre: Peña\r\rLlegada: 05/07/2016\r"
                               "Salida:  08/07/2016\rDías: 3\rPersonas: 2\r\rBruto:   12,00\r"
                               "10% IVA:  1,20"))
        << texts.join("\n|").toStdString();
}

TEST_F(MainWindowListActionsTest, DeleteKeyDeletesTheSelectedStaysAfterYes) {
    StoreEstablishment();
    StoreTodaysStays();
    Start();
    SelectRow(0);
    // A Ctrl+click on row 1 adds it to the selection made at row 0, so two stays are selected.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      List()->visualRect(List()->model()->index(1, 1)).center());
    // The answer is queued before the key press, because the confirmation box is answered from
    // this queue while Delete is being handled.
    ops_.QueueBoxAnswer(BoxAnswer::Yes);
    PressKey(List(), Qt::Key_Delete);

    ASSERT_EQ(ops_.Boxes().size(), 1u);
    EXPECT_EQ(ops_.Boxes()[0].text, "¿Borrar 2 registros?");
    EXPECT_EQ(ops_.Boxes()[0].caption, "Confirmar Borrado");
    EXPECT_TRUE(ListRows().empty());
    EXPECT_TRUE(FileRows().empty());
}

TEST_F(MainWindowListActionsTest, ModificarRefillsTheListWithTheCorrectedName) {
    StoreEstablishment();
    StoreTodaysStays();
    Start();
    SelectRow(1);
    ops_.QueueMenuChoice(kMenuModificar);
    ops_.QueueModalScript([](QDialog& editor) {
        auto* name = ControlById<QLineEdit>(&editor, 1026);
        name->setFocus();
        ClearText(name);
        TypeText(name, QStringLiteral("O'Brian"));
        Click(ControlById<QPushButton>(&editor, 1024));
        Click(ControlById<QPushButton>(&editor, 2));
    });
    RightClickRow(1);

    // The first modal is the About box from Start. The second is the editor opened by the menu
    // choice.
    ASSERT_EQ(ops_.Modals().size(), 2u);
    EXPECT_EQ(ops_.Modals()[0].className, "CAboutDlg");
    EXPECT_EQ(ops_.Modals()[1].className, "CModificarDlg");
    ASSERT_EQ(ListRows().size(), 2u);
    EXPECT_EQ(ListRows()[1].value(2), "O'Brian");
}

// Tab and Shift+Tab leave today's arrivals for the controls around them instead of walking the
// list's cells.
TEST_F(MainWindowListActionsTest, TabLeavesTodaysArrivalsForTheNextControl) {
    StoreEstablishment();
    StoreTodaysStays();
    Start();
    FillStay("A-1", "Ana", "2");
    PressKey(Edit("personsEdit"), Qt::Key_Return);
    const struct {
        const char* way;
        Qt::Key key;
        Qt::KeyboardModifiers held;
        const char* next;
    } cases[]{
        {"Tab", Qt::Key_Tab, Qt::NoModifier, "referenceEdit"},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "guardarButton"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        QTableView* list = List();
        list->setFocus(Qt::TabFocusReason);
        // With the two stored stays, Down moves the current row from 0 to 1. Tab is pressed from a
        // row other than the first.
        PressKey(list, Qt::Key_Down);
        ASSERT_EQ(list->currentIndex().row(), 1);
        QTest::keyClick(list, c.key, c.held);
        EXPECT_EQ(QApplication::focusWidget(), FindControlByName(&Window(), c.next));
    }
}

} // namespace
