/*
 * Tests the real dialog operations against live Qt widgets. Each test first queues an action on a
 * zero-delay timer and then makes the blocking call, so the action runs inside that call's own
 * event loop and finds the box or menu as the active modal or pop-up widget. The suite installs
 * the Spanish translations once, which makes standard buttons read "Aceptar", "Sí" and "No". The
 * checks cover the text, caption, icon, buttons and answer of message boxes, item choice in pop-up
 * menus by mouse and keyboard, and the result and parent of modal runs.
 */
#include "ui/platform/RealDialogOps.h"

#include "tests/support/UserInput.h"
#include "ui/platform/SpanishTranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Acts on the box or menu that a real operation shows, from inside its loop; whatever the
// action leaves open is closed so the operation always returns.
void WhenShown(std::function<void()> action) {
    // A zero delay fires on the first pass of the next event loop, which is the loop the blocking
    // call starts. Queuing must come before the call because the call only returns once the box or
    // menu is closed.
    QTimer::singleShot(0, [action = std::move(action)] {
        action();
        // These checks run after the action, so a box or pop-up that the action failed to close is
        // recorded as a failure and then closed, and the test never hangs.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            ADD_FAILURE() << "a pop-up was left open";
            popup->close();
        }
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "a message box was left open";
            box->done(0);
        }
    });
}

// Removes every mnemonic marker, so "&Aceptar" compares as "Aceptar".
QString Plain(QString text) {
    return text.remove('&');
}

class RealDialogOpsTest : public ::testing::Test {
  protected:
    // Runs once before any test of the suite; without the translations the expected Spanish button
    // texts would not match.
    static void SetUpTestSuite() {
        ASSERT_TRUE(InstallSpanishTranslations(*QCoreApplication::instance()));
    }

    RealDialogOps ops_;
};

// The Warning case passes an empty caption and expects "Error" as the title. The other cases show
// their caption unchanged.
TEST_F(RealDialogOpsTest, MessageBoxesShowTextCaptionButtonsAndIconAsAsked) {
    QWidget owner;
    const struct {
        BoxStyle style;
        QString caption;
        QString shownCaption;
        QMessageBox::Icon icon;
        QStringList buttons;
    } cases[]{
        {BoxStyle::Plain,
         "Referencia requerida",
         "Referencia requerida",
         QMessageBox::NoIcon,
         {"Aceptar"}},
        {BoxStyle::Warning, "", "Error", QMessageBox::Warning, {"Aceptar"}},
        {BoxStyle::YesNo,
         "Confirmar Borrado",
         "Confirmar Borrado",
         QMessageBox::NoIcon,
         {"Sí", "No"}},
    };
    for (const auto& c : cases) {
        WhenShown([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->parentWidget(), &owner);
            EXPECT_EQ(box->windowTitle(), c.shownCaption);
            // The markup is expected verbatim and the format is plain text, so "<b>" is shown as
            // written and not rendered as bold.
            EXPECT_EQ(box->text(), "no such table: <b>base</b>");
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->icon(), c.icon);
            QStringList buttons;
            for (QAbstractButton* button : box->buttons()) {
                buttons << Plain(button->text());
            }
            // Both lists are sorted, so the comparison holds whatever order buttons() returns.
            buttons.sort();
            QStringList expected = c.buttons;
            expected.sort();
            EXPECT_EQ(buttons, expected);
            // Closing the box lets ShowMessageBox return, so the loop can go on to the next case.
            Click(box->buttons().first());
        });
        ops_.ShowMessageBox(&owner, "no such table: <b>base</b>", c.caption, c.style);
    }
}

TEST_F(RealDialogOpsTest, YesNoBoxesAnswerTheButtonPressed) {
    const struct {
        QMessageBox::StandardButton button;
        BoxAnswer answer;
    } cases[]{{QMessageBox::Yes, BoxAnswer::Yes}, {QMessageBox::No, BoxAnswer::No}};
    for (const auto& c : cases) {
        WhenShown([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            Click(box->button(c.button));
        });
        // A null owner is accepted; the answer follows the button clicked in the action above.
        EXPECT_EQ(ops_.ShowMessageBox(nullptr, "¿Borrar 1 registro?", "Confirmar Borrado",
                                      BoxStyle::YesNo),
                  c.answer);
    }
    // Esc is "No", never "Yes".
    WhenShown([] { PressKey(QApplication::activeModalWidget(), Qt::Key_Escape); });
    EXPECT_EQ(
        ops_.ShowMessageBox(nullptr, "¿Borrar 1 registro?", "Confirmar Borrado", BoxStyle::YesNo),
        BoxAnswer::No);
}

// In the tests below, only "Borrar", the one item with true as its third field, can be chosen.
// Clicks on "Modificar" or "Imprimir" choose nothing, and Down from the top lands on "Borrar".
const std::vector<PopupMenuItem> kMenu{
    {1, "Imprimir", false},
    {2, "Modificar", false},
    PopupMenuItem::Separator(),
    {3, "Borrar", true},
};

// Compares the raw text, mnemonic markers included, and returns the first match or null.
QAction* ActionNamed(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

void ClickAction(QMenu* menu, const QString& text) {
    QAction* action = ActionNamed(menu, text);
    ASSERT_NE(action, nullptr) << text.toStdString();
    // Clicks the centre of the item's rectangle, as a user's mouse would.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

TEST_F(RealDialogOpsTest, PopupMenusReturnTheChosenItemAndNeverADisabledOne) {
    QWidget owner;
    WhenShown([&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->parentWidget(), &owner);
        // Three items plus the separator, which sits at index 2 as in kMenu.
        EXPECT_EQ(menu->actions().size(), 4);
        EXPECT_TRUE(menu->actions().at(2)->isSeparator());
        ClickAction(menu, "Modificar");
        EXPECT_TRUE(menu->isVisible()) << "a disabled item closes nothing";
        ClickAction(menu, "Borrar");
    });
    EXPECT_EQ(ops_.TrackPopupMenu(&owner, kMenu, {20, 20}), 3);

    // The keyboard skips disabled items and the separator.
    WhenShown([] {
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        PressKey(menu, Qt::Key_Down);
        PressKey(menu, Qt::Key_Return);
    });
    // A single Down press skips both leading items and the separator and reaches "Borrar", whose
    // id is 3.
    EXPECT_EQ(ops_.TrackPopupMenu(&owner, kMenu, {20, 20}), 3);

    WhenShown([] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ClickAction(menu, "Imprimir");
        PressKey(menu, Qt::Key_Escape);
    });
    // Esc after a click on a disabled item gives 0, which differs from every item id.
    EXPECT_EQ(ops_.TrackPopupMenu(&owner, kMenu, {20, 20}), 0);
}

TEST_F(RealDialogOpsTest, ModalRunsYieldOkOnlyWhenAcceptedAndAreOwnedByTheRunningDialog) {
    // The main window is a modal dialog itself.
    QDialog mainWindow;
    mainWindow.setWindowModality(Qt::ApplicationModal);
    mainWindow.show();
    // Waits until the modal main window is active, so that DoModal below finds it as the window to
    // own the dialog.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    for (const bool accept : {true, false}) {
        QDialog dialog;
        // Queued before DoModal so that it runs inside the dialog's loop: it checks that the
        // dialog is a visible top-level window parented to the main window, then ends it.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.parentWidget(), &mainWindow);
            EXPECT_TRUE(dialog.isWindow());
            accept ? dialog.accept() : dialog.reject();
        });
        // accept gives Ok and reject gives Cancel.
        EXPECT_EQ(ops_.DoModal(dialog), accept ? DialogResult::Ok : DialogResult::Cancel);
    }
}

} // namespace
