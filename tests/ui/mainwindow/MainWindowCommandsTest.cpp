/*
 * Tests the main window's menu bar, toolbar and window-level commands. The checks cover menu
 * layout and mnemonics, toolbar buttons and their pictures, opening menus from the keyboard, the
 * About, Ajustes and Resumen commands, and the ways of leaving the window. Commands are reached
 * through numeric ids: menu actions are named "action<id>" and tool buttons are found by id. Modal
 * runs go through the fixture's ops_, which records each run and hands the dialog to the script
 * queued before it. The window's start already accounts for one recorded run.
 */
#include "tests/support/ControlById.h"
#include "tests/support/ShownText.h"
#include "tests/support/UserInput.h"
#include "tests/ui/support/MainWindowFixture.h"
#include "ui/platform/DatePicker.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <functional>

namespace {

// Builds the object name from the id, so 32779 looks for "action32779"; the result is null when no
// action has that name.
QAction* MenuCommand(QWidget* window, int command) {
    return window->findChild<QAction*>(QStringLiteral("action%1").arg(command));
}

QToolButton* ToolButton(QWidget* window, int command) {
    return ControlById<QToolButton>(window, command);
}

// How many of this process's open files are `path`; -1 where that cannot be seen.
int OpenHandlesTo(const QString& path) {
    // Each open descriptor is listed as a symbolic link under /proc/self/fd. Where that directory
    // does not exist, -1 tells callers to skip the check.
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    if (!descriptors.exists()) {
        return -1;
    }
    // A canonical path makes a relative name such as "datos.nxd" comparable with the absolute
    // targets of the links.
    const QString target = QFileInfo(path).canonicalFilePath();
    int count = 0;
    for (const QFileInfo& entry :
         descriptors.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        count += entry.symLinkTarget() == target ? 1 : 0;
    }
    return count;
}

TEST_F(MainWindowTest, TheMenuAndTheToolbarOfferTheCommands) {
    StoreEstablishment();
    CTasvelDlg& window = Start();

    auto* bar = window.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList layout;
    for (QAction* popup : bar->actions()) {
        layout << popup->text() + ":";
        for (QAction* item : popup->menu()->actions()) {
            layout << (item->isSeparator() ? QStringLiteral("-") : item->text());
        }
    }
    // Each with its underlined letter (after "&").
    EXPECT_EQ(layout, QStringList({"&Menu:", "&Resumen", "&Ajustes", "-", "&Salir",
                                   "Ay&uda:", "&Acerca de Pernoxa"}));
    // These ids are Resumen, Ajustes, Salir and the About item, as the later tests use them.
    for (const int command : {32782, 32779, 32773, 32772}) {
        EXPECT_NE(MenuCommand(&window, command), nullptr) << command;
    }

    auto* toolBar = window.findChild<QToolBar*>();
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->iconSize(), QSize(28, 28));
    QStringList buttons;
    for (QAction* action : toolBar->actions()) {
        buttons << (action->isSeparator() ? QStringLiteral("-")
                                          : toolBar->widgetForAction(action)->objectName());
    }
    // Tool buttons are named "tool<id>". The About button carries 32778 while the About menu item
    // carries 32772, and both open the same box.
    EXPECT_EQ(buttons, QStringList({"tool32782", "-", "tool32779", "-", "tool32778"}));
    // Three different pictures, and no tooltips.
    QList<QImage> images;
    for (const int command : {32782, 32779, 32778}) {
        QToolButton* button = ToolButton(&window, command);
        const QImage image = button->icon().pixmap(28, 28).toImage();
        EXPECT_FALSE(image.isNull()) << command;
        // QImage equality compares pixels, so this requires three distinct pictures.
        EXPECT_FALSE(images.contains(image)) << command;
        images << image;
        // A synthetic tooltip request sent straight to the button; no tooltip may appear.
        QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(button, &help);
        EXPECT_FALSE(QToolTip::isVisible()) << command;
    }
    // The form starts below the bars.
    EXPECT_GT(Edit("referenceEdit")->mapTo(&window, QPoint()).y(), toolBar->geometry().bottom());
}

// From the keyboard, with the focus in the form: Alt+M or F10 opens "Menu", Alt+U "Ayuda", and
// an item's letter runs it. Nothing is typed into the form.
TEST_F(MainWindowTest, TheMenusOpenAndRunFromTheKeyboard) {
    StoreEstablishment();
    CTasvelDlg& window = Start();
    auto* bar = window.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    // Focuses the reference field first, so the key comes from the form, and returns the pop-up it
    // opened or null.
    const auto openedBy = [&](int key, Qt::KeyboardModifiers modifiers) -> QMenu* {
        Edit("referenceEdit")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* title; // of the menu that opens
        int letter;        // of the item chosen in it
        const char* dialog;
    } cases[]{
        {"Alt+M, R", Qt::Key_M, Qt::AltModifier, "&Menu", Qt::Key_R, "CReportDlg"},
        {"F10, A", Qt::Key_F10, Qt::NoModifier, "&Menu", Qt::Key_A, "CAjustesDlg"},
        {"Alt+U, A", Qt::Key_U, Qt::AltModifier, "Ay&uda", Qt::Key_A, "CAboutDlg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMenu* menu = openedBy(c.key, c.modifiers);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title(), c.title);
        // A script that does nothing, so the dialog the item opens is only recorded.
        ops_.QueueModalScript([](QDialog&) {});
        QTest::keyClick(menu, static_cast<Qt::Key>(c.letter));
        // Choosing an item by its letter closes the menu.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(ops_.Modals().back().className, c.dialog);
        // Neither the menu key nor the letter reached the form's text.
        EXPECT_EQ(Edit("referenceEdit")->text(), "");
    }
    // Esc closes an open menu and leaves the window as it was.
    QMenu* menu = openedBy(Qt::Key_M, Qt::AltModifier);
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Edit("referenceEdit")->text(), "");
}

TEST_F(MainWindowTest, TheAboutBoxOpensFromTheMenuAndTheToolbar) {
    StoreEstablishment();
    CTasvelDlg& window = Start();
    ops_.QueueModalScript([](QDialog& about) { ClickOk(about); });
    MenuCommand(&window, 32772)->trigger();
    ops_.QueueModalScript([](QDialog& about) { ClickOk(about); });
    Click(ToolButton(&window, 32778));
    ASSERT_EQ(ops_.Modals().size(), 3u);
    for (std::size_t run = 1; run < 3; ++run) {
        EXPECT_EQ(ops_.Modals()[run].className, "CAboutDlg");
        EXPECT_EQ(ops_.Modals()[run].caption, "Acerca de Pernoxa");
        EXPECT_EQ(ops_.Modals()[run].result, DialogResult::Ok);
    }
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MainWindowTest, AjustesRefreshesRateLabelAndEstablishmentOnlyAfterAceptar) {
    StoreEstablishment();
    CTasvelDlg& window = Start();
    FillStay("A-1", "Ana", "2");

    struct Case {
        const char* name;
        std::function<void()> open;
        int category;
        const char* hotelName;
        bool accept;
        const char* rateLabel;
        const char* establishment;
    };
    const Case cases[]{
        {"menu, no name", [&] { MenuCommand(&window, 32779)->trigger(); }, 16, "", true, "0,50 €",
         "Hostal, pensión, posada, campamento, camping."},
        {"toolbar, a name", [&] { Click(ToolButton(&window, 32779)); }, 3, "Sa Platja", true,
         "1,50 €", "Sa Platja"},
        {"cancelled", [&] { Click(ToolButton(&window, 32779)); }, 0, "Otro", false, "1,50 €",
         "Sa Platja"},
        // No category chosen: the rate in force and its establishment stay.
        {"no category", [&] { MenuCommand(&window, 32779)->trigger(); }, -1, "", true, "1,50 €",
         "Sa Platja"},
    };
    for (const Case& c : cases) {
        // Figures are computed first so that "Aceptar" has something on screen to withdraw.
        Click(Button("calcularButton"));
        const QStringList figures = Figures();
        ops_.QueueModalScript([&](QDialog& settings) {
            // Control 1028 is the category list and 1027 the name field. Index -1 leaves no
            // category chosen.
            ControlById<QComboBox>(&settings, 1028)->setCurrentIndex(c.category);
            QLineEdit* name = ControlById<QLineEdit>(&settings, 1027);
            name->setFocus();
            ClearText(name);
            TypeText(name, QString::fromUtf8(c.hotelName));
            c.accept ? ClickOk(settings) : ClickCancel(settings);
        });
        c.open();
        EXPECT_EQ(ops_.Modals().back().className, "CAjustesDlg") << c.name;
        // Category 16 shows "0,50 €" and category 3 "1,50 €"; cancelling or choosing no category
        // keeps the rate already shown.
        EXPECT_EQ(Label("rateLabel")->text(), QString::fromUtf8(c.rateLabel)) << c.name;
        EXPECT_EQ(Edit("establishmentEdit")->text(), QString::fromUtf8(c.establishment)) << c.name;
        EXPECT_TRUE(ShowsStartOfText(Edit("establishmentEdit"))) << c.name;
        // "Aceptar" withdraws the figures on screen, which may belong to another rate;
        // "Cancelar" leaves them to be saved.
        EXPECT_EQ(Figures(), c.accept ? QStringList({"-", "-", "-"}) : figures) << c.name;
        // "Guardar" is usable only while the figures are kept, that is, after "Cancelar".
        EXPECT_EQ(Button("guardarButton")->isEnabled(), !c.accept) << c.name;
    }
}

// The summary dialog opens from this hook.
class SummaryCountingWindow : public CTasvelDlg {
  public:
    // Counts the calls that reach the hook.
    int summaries = 0;

  protected:
    // Counts instead of opening the summary dialog, so the test sees the hook without any modal
    // run.
    void OnResumen() override { ++summaries; }
};

TEST_F(MainWindowTest, ResumenFromTheMenuAndTheToolbarReachesTheSummaryHook) {
    StoreEstablishment();
    ops_.QueueModalScript([](QDialog& about) { ClickOk(about); });
    SummaryCountingWindow window;
    // Shown as a modal window, as the other tests' main window runs.
    window.setAttribute(Qt::WA_ShowModal, true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    MenuCommand(&window, 32782)->trigger();
    Click(ToolButton(&window, 32782));
    EXPECT_EQ(window.summaries, 2);
    // Only the start's run is recorded, so neither command opened a dialog of its own.
    EXPECT_EQ(ops_.Modals().size(), 1u);
}

TEST_F(MainWindowTest, EscNeverEndsTheWindowAndEveryWayOutClosesTheRegister) {
    StoreEstablishment();
    struct Case {
        const char* name;
        std::function<void(CTasvelDlg&)> leave;
    };
    // Two ways out: the window's close box and the Salir menu command.
    const Case cases[]{
        {"close box", [](CTasvelDlg& w) { EXPECT_TRUE(w.close()); }},
        {"Salir", [](CTasvelDlg& w) { MenuCommand(&w, 32773)->trigger(); }},
    };
    for (const Case& c : cases) {
        int handlesWhileOpen = -1;
        ops_.QueueModalScript([](QDialog& about) { ClickOk(about); });
        ops_.QueueModalScript([&](QDialog& dialog) {
            // The dialog handed to this script is the window itself, run by DoModal below.
            auto& window = static_cast<CTasvelDlg&>(dialog);
            for (const char* id :
                 {"referenceEdit", "personsEdit", "arrivalPicker", "arrivalsList"}) {
                QWidget* control = FindControlByName(&window, id);
                control->setFocus();
                // Esc is pressed in an edit, a number field, the date picker and the list in turn;
                // the window must survive each.
                PressKey(control, Qt::Key_Escape);
                EXPECT_TRUE(window.isVisible()) << c.name << ", Esc in " << id;
            }
            // Taken while the register is open, to compare with the count after closing.
            handlesWhileOpen = OpenHandlesTo("datos.nxd");
            c.leave(window);
            EXPECT_FALSE(window.isVisible()) << c.name;
        });
        CTasvelDlg window;
        window.DoModal();

        // The register is closed before the window object goes.
        EXPECT_FALSE(window.Register().IsOpen()) << c.name;
        // Skipped where /proc/self/fd is absent.
        if (handlesWhileOpen >= 0) {
            EXPECT_GE(handlesWhileOpen, 1) << c.name;
            EXPECT_EQ(OpenHandlesTo("datos.nxd"), 0) << c.name;
        }
    }
    // Each case records two modal runs, which makes four across the two cases.
    EXPECT_EQ(ops_.Modals().size(), 4u);
}

} // namespace
