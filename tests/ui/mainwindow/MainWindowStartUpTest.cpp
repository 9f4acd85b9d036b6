/*
 * Start-up tests for the main window. They cover the About box, the settings dialog on a first run
 * or with a stored category outside the table, settings that cannot be written, the layout and
 * contents of today's arrivals, and registers that are missing, cannot be opened or are not
 * databases. Each test prepares the settings and the register file first, then calls Start with
 * one script for the About box and a list of scripts for the settings dialogs. Afterwards it
 * checks the modals, boxes, labels and list that the fixture recorded. Scripts are used in the
 * order the modals appear.
 */
#include "res/ProgramVersion.h"
#include "tests/register/file/RegisterTestSupport.h"
#include "tests/support/ControlById.h"
#include "tests/support/PlatformSkips.h"
#include "tests/support/ShownText.h"
#include "tests/support/UserInput.h"
#include "tests/ui/support/MainWindowFixture.h"
#include "ui/platform/DatePicker.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

using Modal = ScriptedDialogOps::Modal;

// Turns the recorded modals into their class names, in the order they were shown, for comparing
// with a list.
QStringList ModalClasses(const std::vector<Modal>& modals) {
    QStringList classes;
    for (const Modal& modal : modals) {
        classes << modal.className;
    }
    return classes;
}

// Reads the horizontal header text of each model column, from column 0 to columnCount − 1.
QStringList Headings(QTableView* list) {
    QStringList headings;
    for (int column = 0; column < list->model()->columnCount(); ++column) {
        headings << list->model()->headerData(column, Qt::Horizontal).toString();
    }
    return headings;
}

TEST_F(MainWindowTest, FirstRunShowsTheAboutBoxThenTheSettingsDialogOnceEvenAfterCancelar) {
    // Starts as true so the final check also fails if the About script never runs.
    bool windowVisibleDuringAbout = true;
    Start(
        [&](QDialog& about) {
            windowVisibleDuringAbout = window_->isVisible();
            EXPECT_EQ(about.windowTitle(), "Acerca de Pernoxa");
            const auto* icon = about.findChild<QLabel*>("labelIcon");
            ASSERT_NE(icon, nullptr);
            EXPECT_FALSE(icon->pixmap().isNull());
            const auto* product = about.findChild<QLabel*>("labelProducto");
            ASSERT_NE(product, nullptr);
            EXPECT_EQ(product->text(), QStringLiteral("Pernoxa, versión ") + kProgramVersion);
            QPushButton* aceptar = ControlById<QPushButton>(&about, kOkButtonId);
            EXPECT_EQ(aceptar->text(), "Aceptar");
            // Icon at the top left, "Aceptar" at the bottom right.
            EXPECT_LT(icon->x(), about.width() / 4);
            EXPECT_LT(icon->y(), about.height() / 4);
            EXPECT_GT(aceptar->x(), about.width() / 2);
            EXPECT_GT(aceptar->y(), about.height() / 2);
            ClickOk(about);
        },
        {[&](QDialog& settings) {
            EXPECT_TRUE(window_->isVisible());
            EXPECT_TRUE(window_->isMaximized());
            EXPECT_EQ(settings.parentWidget(), window_.get());
            ClickCancel(settings);
        }});

    EXPECT_FALSE(windowVisibleDuringAbout);
    EXPECT_EQ(ModalClasses(ops_.Modals()), QStringList({"CAboutDlg", "CAjustesDlg"}));
    EXPECT_EQ(ops_.Modals()[1].result, DialogResult::Cancel);
    // Category 1 is stored although the settings dialog was cancelled, so a later start does not
    // ask again.
    EXPECT_EQ(StoredSettings()["Tipo Hotel"].toInt(), 1);
    EXPECT_EQ(Label("rateLabel")->text(), "2,00 €");
    EXPECT_EQ(Edit("establishmentEdit")->text(), "Hotel 5*");
    EXPECT_TRUE(ops_.Boxes().empty());
    // The register is created with its empty table.
    EXPECT_TRUE(QFile::exists(dir_.filePath("datos.nxd")));
    EXPECT_TRUE(FileRows().empty());
}

// However the first settings dialog is closed, from the keyboard or with "Cancelar", the window
// charges the category it then shows: the one proposed and stored when the dialog opened, or
// the one chosen before "Aceptar".
TEST_F(MainWindowTest, HoweverTheFirstSettingsEndTheWindowChargesTheCategoryItShows) {
    const auto press = [](int key) {
        // Builds a script that presses the key on whichever widget has the focus, the way a
        // keyboard user would close the dialog.
        return [key](QDialog&) { PressKey(QApplication::focusWidget(), key); };
    };
    const struct {
        const char* name;
        ScriptedDialogOps::ModalScript close;
        const char* shown;
        const char* rate;
        // For 2 persons over 7 nights: at 2,00 € that is 28,00, plus 2,80 tax, 30,80 in total. At
        // 0,50 € it is 7,00, plus 0,70, 7,70.
        QStringList figures; // of 2 persons from 05/07/2016 to 12/07/2016
    } cases[]{
        {"Esc", press(Qt::Key_Escape), "Hotel 5*", "2,00 €", {"28,00", "2,80", "30,80"}},
        {"Cancelar", [](QDialog& settings) { ClickCancel(settings); }, "Hotel 5*", "2,00 €",
         {"28,00", "2,80", "30,80"}},
        {"Enter", press(Qt::Key_Return), "Hotel 5*", "2,00 €", {"28,00", "2,80", "30,80"}},
        {"a hostel chosen with the arrow keys, then Enter",
         [](QDialog&) {
             // The arrow keys move the focused choice away from the proposed category. The fifteen
             // presses end on the hostel category shown below.
             for (int down = 0; down < 15; ++down) {
                 PressKey(QApplication::focusWidget(), Qt::Key_Down);
             }
             PressKey(QApplication::focusWidget(), Qt::Key_Return);
         },
         "Hostal, pensión, posada, campamento, camping.", "0,50 €", {"7,00", "0,70", "7,70"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings are wiped before each case so every Start is a first run that shows the
        // settings dialog.
        QSettings raw = RawSettings();
        raw.clear();
        raw.sync();
        // Modals pile up across cases in the same ops_, so the count is compared with its value
        // before this start.
        const std::size_t modalsBefore = ops_.Modals().size();
        Start({c.close});
        EXPECT_EQ(ops_.Modals().size(), modalsBefore + 2) << "the About box and Ajustes, once";
        EXPECT_EQ(Edit("establishmentEdit")->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(Label("rateLabel")->text(), QString::fromUtf8(c.rate));
        FillStay("A-1", "Ana", "2");
        PressKey(Edit("personsEdit"), Qt::Key_Return);
        EXPECT_EQ(Figures(), c.figures);
        // The window is destroyed so the next case starts a fresh one with the cleared settings.
        window_.reset();
    }
}

TEST_F(MainWindowTest, AStoredCategoryOutsideTheTableBringsTheSettingsBackAfterEachCancelar) {
    StoreSettings({{"Tipo Hotel", 19}});
    const auto cancel = [](QDialog& settings) { ClickCancel(settings); };
    // The settings dialog returns after each Cancelar while the stored category is outside the
    // table. The third script picks index 16 and accepts.
    Start({cancel, cancel, [](QDialog& settings) {
               ControlById<QComboBox>(&settings, 1028)->setCurrentIndex(16);
               ClickOk(settings);
           }});

    EXPECT_EQ(ModalClasses(ops_.Modals()),
              QStringList({"CAboutDlg", "CAjustesDlg", "CAjustesDlg", "CAjustesDlg"}));
    EXPECT_EQ(StoredSettings()["Tipo Hotel"].toInt(), 16);
    EXPECT_EQ(Label("rateLabel")->text(), "0,50 €");
    EXPECT_EQ(Edit("establishmentEdit")->text(), "Hostal, pensión, posada, campamento, camping.");
    // Longer than the field: its start is what shows.
    EXPECT_TRUE(ShowsStartOfText(Edit("establishmentEdit")));
    // The text is wider than the field, so the check is that its start is what shows.
    EXPECT_FALSE(FitsWhole(Edit("establishmentEdit"), Edit("establishmentEdit")->text()));
}

TEST_F(MainWindowTest, SettingsThatCannotBeWrittenEndTheLoopWithAWarning) {
    SKIP_ON_WINDOWS("the settings are registry values, not a file that can be made read-only");
    // A folder where the settings file belongs: nothing can be stored.
    ASSERT_TRUE(QDir(dir_.filePath("settings")).mkpath("Tarvenix/tasvel.conf"));
    ops_.QueueBoxAnswer(BoxAnswer::Ok);
    Start({[](QDialog& settings) { ClickOk(settings); }});

    EXPECT_EQ(ModalClasses(ops_.Modals()), QStringList({"CAboutDlg", "CAjustesDlg"}));
    ASSERT_EQ(ops_.Boxes().size(), 1u);
    EXPECT_TRUE(ops_.Boxes()[0].text.startsWith("No se pueden guardar los ajustes"));
    EXPECT_EQ(ops_.Boxes()[0].style, BoxStyle::Warning);
    // The window works without a category, as after a register that cannot be opened.
    EXPECT_EQ(Label("rateLabel")->text(), "0 €");
}

TEST_F(MainWindowTest, AConfiguredEstablishmentStartsWithTheEmptyFormAndItsName) {
    StoreEstablishment();
    CTasvelDlg& window = Start();

    EXPECT_EQ(ModalClasses(ops_.Modals()), QStringList({"CAboutDlg"}));
    EXPECT_EQ(window.windowTitle(), "Gestión impuesto del turismo sostenible en Baleares");
    EXPECT_TRUE(window.isMaximized());
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(252, 252, 252));

    EXPECT_EQ(Label("rateLabel")->text(), "2,00 €");
    EXPECT_EQ(Edit("establishmentEdit")->text(), "Hotel Sol");
    EXPECT_EQ(Figures(), QStringList({"-", "-", "-"}));
    EXPECT_EQ(Label("nightsLabel")->text(), "0 días");
    // Calcular is the default button, so Enter calculates. Guardar stays disabled until there are
    // figures.
    EXPECT_TRUE(Button("calcularButton")->isDefault());
    EXPECT_FALSE(Button("guardarButton")->isEnabled());
    EXPECT_EQ(Picker("arrivalPicker")->text(), "05/07/2016");
    EXPECT_EQ(Picker("departurePicker")->text(), "12/07/2016");
    EXPECT_EQ(QApplication::focusWidget(), Edit("referenceEdit"));
    EXPECT_TRUE(ops_.Boxes().empty());
}

TEST_F(MainWindowTest, TodaysArrivalsHaveSevenColumnsSizedFromTheListsClientWidth) {
    StoreEstablishment();
    Start();
    QTableView* list = List();
    EXPECT_EQ(Headings(list),
              QStringList({"id", "ref", "nombre", "llegada", "salida", "p.", "total"}));
    // Sixteen width units (1+2+4+3+3+1+2) are laid over 16.5 units of viewport. For a 660-pixel
    // viewport, e = 40 and the widths are 40, 80, 160, 120, 120, 40, 80, which leaves 20 pixels
    // free.
    const int e = static_cast<int>(list->maximumViewportSize().width() / 16.5);
    ASSERT_GT(e, 10);
    const int units[]{1, 2, 4, 3, 3, 1, 2};
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(list->columnWidth(column), units[column] * e) << column;
    }
    EXPECT_TRUE(list->showGrid());
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_FALSE(list->isSortingEnabled());
}

TEST_F(MainWindowTest, TodaysArrivalsListTheRegistersRowsInItsOrderInDisplayForm) {
    StoreEstablishment();
    RawExecute("datos.nxd", CreateBaseTable().sql);
    // The rows are inserted out of id order and include one arrival from the day before, a NULL
    // reference and NULL amounts, and a very large total.
    RawExecute("datos.nxd",
               "INSERT INTO base VALUES (7,'B-2','Peña','2016-07-05','2016-07-09',2,2.0,"
               "16.0,1.6,17.6);"
               "INSERT INTO base VALUES (3,'A-1','Ana','2016-07-05','2016-07-06',1,2.0,"
               "25.45,2.55,28);"
               "INSERT INTO base VALUES (4,'X-9','Ayer','2016-07-04','2016-07-06',1,2.0,"
               "4.0,0.4,4.4);"
               "INSERT INTO base VALUES (5,NULL,'Sin ref','2016-07-05','2016-07-08',3,2.0,"
               "NULL,NULL,NULL);"
               "INSERT INTO base VALUES (9,'G-1','Grupo','2016-07-05','2016-12-31',999,2.0,"
               "144855.0,14485.5,159340.5);");
    Start();

    // Only today's arrivals appear, in ascending id, with id 4 left out. NULLs show as empty
    // cells, totals have two decimals and a comma, and no thousands separator is used.
    const std::vector<QStringList> expected{
        {"3", "A-1", "Ana", "05/07/2016", "06/07/2016", "1", "28,00"},
        {"5", "", "Sin ref", "05/07/2016", "08/07/2016", "3", ""},
        {"7", "B-2", "Peña", "05/07/2016", "09/07/2016", "2", "17,60"},
        {"9", "G-1", "Grupo", "05/07/2016", "31/12/2016", "999", "159340,50"},
    };
    EXPECT_EQ(ListRows(), expected);
    EXPECT_TRUE(ops_.Boxes().empty());
}

TEST_F(MainWindowTest, ARegisterThatCannotBeOpenedLeavesAWindowWithoutCategory) {
    // A folder where the file should be: SQLite cannot open it.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("datos.nxd"));
    ops_.AnswerUnexpectedBoxesWith(BoxAnswer::Ok);
    CTasvelDlg& window = Start();

    // No settings dialog either, although nothing is stored.
    EXPECT_EQ(ModalClasses(ops_.Modals()), QStringList({"CAboutDlg"}));
    ASSERT_EQ(ops_.Boxes().size(), 1u);
    const auto& box = ops_.Boxes()[0];
    EXPECT_EQ(box.owner, &window);
    EXPECT_EQ(box.text, "unable to open database file");
    EXPECT_EQ(box.caption, "Error base de datos");
    EXPECT_EQ(box.style, BoxStyle::Plain);
    // Zero columns here, unlike the seven of a file that opens but holds no database.
    EXPECT_EQ(List()->model()->columnCount(), 0);
    EXPECT_EQ(Label("rateLabel")->text(), "0 €");
    EXPECT_EQ(Edit("establishmentEdit")->text(), "");

    // Whatever else is wrong, "calcular" asks for the establishment first.
    Type("personsEdit", "0");
    Click(Button("calcularButton"));
    ASSERT_EQ(ops_.Boxes().size(), 2u);
    EXPECT_EQ(ops_.Boxes()[1].text, "Seleccionar establecimiento.");
    EXPECT_EQ(ops_.Boxes()[1].caption, "Seleccionar establecimiento");
    EXPECT_EQ(ops_.Boxes()[1].style, BoxStyle::Plain);
    EXPECT_EQ(Figures(), QStringList({"-", "-", "-"}));

    // "Ajustes" applies a category; the stay can then be calculated, but not saved.
    ops_.QueueModalScript([](QDialog& settings) { ClickOk(settings); });
    Click(ControlById<QAbstractButton>(&window, 32779));
    EXPECT_EQ(Label("rateLabel")->text(), "2,00 €");
    FillStay("A-1", "Ana", "2");
    Click(Button("calcularButton"));
    EXPECT_EQ(Figures(), QStringList({"28,00", "2,80", "30,80"}));
    Click(Button("guardarButton"));
    // The save repeats the open error as a warning, and Guardar stays enabled so the save can be
    // retried.
    ASSERT_EQ(ops_.Boxes().size(), 3u);
    EXPECT_EQ(ops_.Boxes()[2].text, "unable to open database file");
    EXPECT_EQ(ops_.Boxes()[2].style, BoxStyle::Warning);
    EXPECT_TRUE(Button("guardarButton")->isEnabled());
}

TEST_F(MainWindowTest, AFileThatIsNoDatabaseShowsOneWarningPerStatementAndStartsAnyway) {
    StoreEstablishment();
    QFile file(dir_.filePath("datos.nxd"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Twenty lines of plain text make a file that SQLite rejects as not a database.
    file.write(QByteArray("Lista de huéspedes, no una base de datos.\n").repeated(20));
    file.close();
    ops_.AnswerUnexpectedBoxesWith(BoxAnswer::Ok);
    CTasvelDlg& window = Start();

    // One warning for creating the table and one for filling the list. Their owners differ, as the
    // next two checks show.
    ASSERT_EQ(ops_.Boxes().size(), 2u);
    // The table's creation has no owner; the list's filling belongs to the window.
    EXPECT_EQ(ops_.Boxes()[0].owner, nullptr);
    EXPECT_EQ(ops_.Boxes()[1].owner, &window);
    for (const auto& box : ops_.Boxes()) {
        EXPECT_TRUE(box.text.contains("not a database")) << box.text.toStdString();
        EXPECT_EQ(box.caption, "");
        EXPECT_EQ(box.style, BoxStyle::Warning);
    }
    // The list keeps its seven columns with no rows, and the stored category still gives the 2,00
    // € rate.
    EXPECT_EQ(List()->model()->columnCount(), 7);
    EXPECT_EQ(List()->model()->rowCount(), 0);
    EXPECT_EQ(Label("rateLabel")->text(), "2,00 €");
}

} // namespace
