// The main window and the dialogs over it on a desk without a default printer: the work goes
// on, and the clerk is told what was not printed and how to print it later, in a box the first
// time and on the main window's status bar after that.
#include "tests/register/file/RegisterTestSupport.h"
#include "tests/support/ControlById.h"
#include "tests/support/RawSettings.h"
#include "tests/support/UserInput.h"
#include "tests/ui/support/MainWindowFixture.h"
#include "ui/records/RecordListActions.h"
#include "ui/summary/CReportDlg.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

namespace {

const QString kNoPrinter = QStringLiteral("No hay impresora predeterminada: ");

// Fails the test at any mouse button or wheel event while it lives.
class NoMouse : public QObject {
  public:
    NoMouse() { QCoreApplication::instance()->installEventFilter(this); }
    ~NoMouse() override { QCoreApplication::instance()->removeEventFilter(this); }
    NoMouse(const NoMouse&) = delete;
    NoMouse& operator=(const NoMouse&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            ADD_FAILURE() << "a mouse event to " << watched->metaObject()->className();
            break;
        default:
            break;
        }
        return false;
    }
};

// The texts of a printout, one draw after another.
QString ReceiptTexts(const FakePrintout& printout) {
    QStringList texts;
    for (const FakeDraw& draw : printout.draws) {
        texts << draw.text;
    }
    return texts.join('|');
}

class MainWindowPrintingTest : public MainWindowTest {
  protected:
    MainWindowPrintingTest() { printer_.SetNoDefaultPrinter(); }

    QStatusBar* StatusBar() { return Window().StatusBar(); }

    // Keys to the control that has the focus, as the clerk types them.
    static void Keys(const QString& text) { TypeText(QApplication::focusWidget(), text); }
    static void Press(int key) { PressKey(QApplication::focusWidget(), key); }
};

// The whole first day from the keyboard, without a mouse event: the About box and the settings
// dialog are closed with Enter (the receipt switch is on by default), and stays are typed and
// saved with Enter on a desk without a printer. Each is stored; the first one's notice comes in
// a box, while the stay is already in the register, the next ones' on the status bar only. When
// a printer is there, a receipt not printed is printed from today's arrivals.
TEST_F(MainWindowPrintingTest, AFirstDayFromTheKeyboardWithoutAPrinter) {
    const NoMouse noMouse;
    Start([](QDialog&) { Press(Qt::Key_Return); }, {[](QDialog&) { Press(Qt::Key_Return); }});
    EXPECT_EQ(StoredSettings()["Tipo Hotel"].toInt(), 1);
    EXPECT_EQ(StoredSettings()["imprimir"].toInt(), 1);
    ASSERT_EQ(QApplication::focusWidget(), Edit("referenceEdit"));

    ops_.QueueBoxHandler([&](const ScriptedDialogOps::Box& box) {
        EXPECT_EQ(FileRows().size(), 1u) << "stored before the clerk is told";
        EXPECT_EQ(box.owner, &Window());
        EXPECT_EQ(box.style, BoxStyle::Warning);
        EXPECT_EQ(box.text, kNoPrinter +
                                "no se imprimió el recibo de la estancia A-17 (Zid Vedo). La "
                                "estancia está guardada; para imprimir el recibo después, elija "
                                "«Imprimir» con el botón derecho o Mayús+F10 sobre la estancia "
                                "en «Llegadas de hoy» o en Resumen.");
        return BoxAnswer::Ok;
    });
    Keys("A-17");
    Press(Qt::Key_Tab);
    Keys("Zid Vedo");
    Press(Qt::Key_Tab);
    Keys("2");
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    ASSERT_EQ(ops_.Boxes().size(), 1u);
    EXPECT_EQ(StatusBar()->currentMessage(), ops_.Boxes()[0].text);
    EXPECT_EQ(ListRows().size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), Edit("referenceEdit"));
    EXPECT_EQ(Edit("referenceEdit")->text(), "");

    // The next guest arrives tomorrow: the stay is found in Resumen only.
    Keys("B-2");
    Press(Qt::Key_Tab);
    Keys("Ana");
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    Keys("06072016");
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    EXPECT_EQ(ops_.Boxes().size(), 1u);
    EXPECT_EQ(FileRows().size(), 2u);
    EXPECT_EQ(StatusBar()->currentMessage(),
              kNoPrinter + "no se imprimió el recibo de la estancia B-2 (Ana). La estancia está "
                           "guardada; para imprimir el recibo después, elija «Imprimir» con el "
                           "botón derecho o Mayús+F10 sobre la estancia en Resumen.");

    // A third guest today, then the printer is back: Tab leads to today's arrivals, Down to the
    // new stay, Shift+F10 opens its menu there, and Down and Enter choose "Imprimir".
    Keys("C-3");
    Press(Qt::Key_Tab);
    Keys("Eva");
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    Keys("05072016");
    Press(Qt::Key_Return);
    Press(Qt::Key_Return);
    ASSERT_EQ(ListRows().size(), 2u);
    EXPECT_EQ(ListRows()[1].value(1), "C-3");
    EXPECT_TRUE(printer_.Printouts().empty());
    FakePrinter back;
    QTableView* list = List();
    for (int tabs = 0; tabs < 12 && QApplication::focusWidget() != list; ++tabs) {
        Press(Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), list) << "Tab never reached today's arrivals";
    Press(Qt::Key_Down);
    ops_.QueueMenuKeys({Qt::Key_Down, Qt::Key_Return});
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(ops_.Menus().size(), 1u);
    EXPECT_EQ(ops_.Menus()[0].chosen, kMenuImprimir);
    EXPECT_EQ(ops_.Menus()[0].owner, &Window());
    EXPECT_EQ(list->indexAt(list->viewport()->mapFromGlobal(ops_.Menus()[0].position)).row(), 1);
    ASSERT_EQ(back.Printouts().size(), 1u);
    EXPECT_TRUE(ReceiptTexts(*back.Printouts()[0]).contains("Referencia: C-3\rNombre: Eva\r"));
    EXPECT_EQ(ops_.Boxes().size(), 1u);
    // The window's own focus: the offscreen platform leaves no window active after a menu.
    EXPECT_EQ(Window().focusWidget(), list);
    EXPECT_TRUE(printer_.Printouts().empty());
}

// Every place that prints tells the clerk through the same notice: "Imprimir Listado" and the
// figures by period in Resumen, and the receipt printed again from today's arrivals.
TEST_F(MainWindowPrintingTest, TheSummaryAndTheListsTellTheClerkOnceInABox) {
    StoreEstablishment();
    RawExecute("datos.nxd",
               "CREATE TABLE base (id INTEGER PRIMARY KEY,ref TEXT,nombre TEXT,llegada DATE,"
               "salida DATE,pax INT,precio DOUBLE,bruto DOUBLE,iva DOUBLE,total DOUBLE);"
               "INSERT INTO base VALUES (1,'A','Ana','2016-07-05','2016-07-08',2,2.0,12.0,"
               "1.2,13.2)");
    CTasvelDlg& window = Start();
    const QString listing = kNoPrinter + "no se imprimió el listado. Con «Guardar PDF…» queda "
                                         "en un archivo PDF para imprimirlo después.";
    ops_.QueueModalScript([&](QDialog& summary) {
        ops_.QueueBoxAnswer(BoxAnswer::Ok);
        Click(ControlNamed<QPushButton>(&summary, "listadoButton"));
        ASSERT_EQ(ops_.Boxes().size(), 1u);
        EXPECT_EQ(ops_.Boxes()[0].owner, &summary);
        EXPECT_EQ(ops_.Boxes()[0].text, listing);
        EXPECT_EQ(StatusBar()->currentMessage(), listing);

        ops_.QueueModalScript(
            [](QDialog& periods) { Click(periods.findChild<QPushButton*>("buttonImprimir")); });
        Click(ControlNamed<QPushButton>(&summary, "periodsButton"));
        EXPECT_EQ(StatusBar()->currentMessage(),
                  kNoPrinter + "no se imprimieron las cifras por periodos. Con «Guardar PDF…» "
                               "quedan en un archivo PDF para imprimirlas después.");
    });
    window.findChild<QAction*>(QStringLiteral("action32782"))->trigger();

    QTableView* list = List();
    list->setFocus();
    list->selectRow(0);
    ops_.QueueMenuChoice(kMenuImprimir);
    const QPoint row = list->visualRect(list->model()->index(0, 1)).center();
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, Qt::NoModifier,
                      list->viewport()->mapTo(&window, row));
    EXPECT_EQ(StatusBar()->currentMessage(),
              kNoPrinter + "no se imprimió el recibo de la estancia A (Ana). Elija «Imprimir» de "
                           "nuevo cuando haya una impresora predeterminada.");
    EXPECT_EQ(ops_.Boxes().size(), 1u);
    EXPECT_EQ(printer_.OpenRequests(), 3);
    EXPECT_TRUE(printer_.Printouts().empty());
}

// The notice of a receipt not printed is read whole on the status bar, with the window as it
// opens and as wide as a screen of 1280 pixels: it wraps onto the lines it needs, left of the
// register's name, and is the bar's tip too.
TEST_F(MainWindowPrintingTest, TheStatusBarShowsTheWholeNotice) {
    StoreEstablishment();
    QSettings raw = RawSettings();
    raw.setValue("Settings/imprimir", 1);
    raw.sync();
    CTasvelDlg& window = Start();
    ops_.QueueBoxAnswer(BoxAnswer::Ok);
    FillStay("A-17", "María de los Ángeles Fernández-Villaverde", "2");
    Click(Button("calcularButton"));
    Click(Button("guardarButton"));
    ASSERT_EQ(ops_.Boxes().size(), 1u);
    const QString notice = StatusBar()->currentMessage();
    ASSERT_EQ(notice, ops_.Boxes()[0].text);

    for (const int width : {window.width(), 1280}) {
        window.resize(width, window.height());
        QCoreApplication::processEvents();
        QStatusBar* bar = StatusBar();
        int right = bar->width();
        for (QWidget* shown : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (shown->isVisible() && shown->x() > 0) {
                right = std::min(right, shown->x());
            }
        }
        const QRect needed = bar->fontMetrics().boundingRect(
            QRect(0, 0, right - 10, 100000), Qt::AlignLeft | Qt::TextWordWrap, notice);
        EXPECT_LE(needed.height(), bar->height()) << "at " << width << " pixels wide";
        EXPECT_EQ(bar->toolTip(), notice);
        // The form keeps its height above the bar: the window grows instead.
        EXPECT_GE(bar->y(), window.findChild<QWidget*>("clientArea")->geometry().bottom());
        EXPECT_GE(window.findChild<QWidget*>("clientArea")->height(),
                  window.findChild<QWidget*>("arrivalsList")->geometry().bottom());
    }
}

} // namespace
