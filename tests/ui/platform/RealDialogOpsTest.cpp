/*
 * Runs RealDialogOps against real Qt message boxes, pop-up menus, modal dialogs and save-file
 * dialogs, with the Spanish translations installed for the whole suite. Each operation blocks in
 * its own event loop, so a test first queues an action with WhenShown; that action finds the box
 * or menu as the active modal or pop-up widget, checks it and answers it. The checks cover the
 * caption, buttons, icon and width of boxes, the item id a menu returns, the owner and result of
 * modal runs, where the keyboard goes after a run, and the path chosen in a save dialog.
 */
#include "ui/platform/RealDialogOps.h"

#include "tests/support/ScriptedDialogOps.h"
#include "tests/support/UserInput.h"
#include "ui/platform/SpanishTranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Acts on the box or menu that a real operation shows, from inside its loop; whatever the
// action leaves open is closed so the operation always returns.
void WhenShown(std::function<void()> action) {
    // A zero-delay timer fires once the operation's own event loop is running, so the action sees
    // the box or menu while it is open.
    QTimer::singleShot(0, [action = std::move(action)] {
        action();
        // If the action stopped early, for instance on a failed ASSERT, these closes end the
        // operation's loop so the test fails instead of hanging.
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

// Removes the & mnemonic markers, so a button's text compares equal to its plain word whichever
// letter is underlined.
QString Plain(QString text) {
    return text.remove('&');
}

class RealDialogOpsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Button texts such as Aceptar, Sí and Guardar come from these translations; a failure
        // here stops the suite's set-up.
        ASSERT_TRUE(InstallSpanishTranslations(*QCoreApplication::instance()));
    }

    RealDialogOps ops_;
};

TEST_F(RealDialogOpsTest, MessageBoxesShowTextCaptionButtonsAndIconAsAsked) {
    QWidget owner;
    // Each case gives the style, the caption passed in, the title the box must show (Warning shows
    // Error for an empty caption), the icon and the button texts.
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
            // The angle brackets must show as written, so the box sets its text as plain text.
            EXPECT_EQ(box->text(), "no such table: <b>base</b>");
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            EXPECT_EQ(box->icon(), c.icon);
            QStringList buttons;
            for (QAbstractButton* button : box->buttons()) {
                buttons << Plain(button->text());
            }
            // Both lists are sorted, because the order of buttons in a box depends on the style.
            buttons.sort();
            QStringList expected = c.buttons;
            expected.sort();
            EXPECT_EQ(buttons, expected);
            // Any button ends the box; the answer it gives is not checked in this test.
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

// However short the question, a box is as wide as its caption in a bold title font with the
// title bar's buttons beside it: "Confirmar Borrado" is never cut to "Confi…rrado".
TEST_F(RealDialogOpsTest, BoxesAreAtLeastAsWideAsTheirCaption) {
    const struct {
        const char* text;
        const char* caption;
        BoxStyle style;
    } cases[]{
        {"¿Borrar 1 registro?", "Confirmar Borrado", BoxStyle::YesNo},
        {"x", "Referencia requerida", BoxStyle::Plain},
        {"x", "", BoxStyle::Warning},
    };
    for (const auto& c : cases) {
        WhenShown([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QFont title = box->font();
            title.setBold(true);
            // Leaves room for three title-bar buttons, each taken to be as wide as the title bar
            // is high.
            const int buttons = 3 * box->style()->pixelMetric(QStyle::PM_TitleBarHeight);
            EXPECT_GE(box->width(),
                      QFontMetrics(title).horizontalAdvance(box->windowTitle()) + buttons)
                << c.caption;
            Click(box->buttons().first());
        });
        ops_.ShowMessageBox(nullptr, QString::fromUtf8(c.text), QString::fromUtf8(c.caption),
                            c.style);
    }
}

// Each item is an id, a text and a flag; the runs below show that the flag enables the item:
// Modificar (false) is never chosen and Borrar (true) is.
const std::vector<PopupMenuItem> kMenu{
    {1, "Imprimir", false},
    {2, "Modificar", false},
    PopupMenuItem::Separator(),
    {3, "Borrar", true},
};

// Returns the first action whose text matches exactly, or null if none does.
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
    // Clicks the centre of the action as a user would, so a disabled item receives the click and
    // does nothing.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

TEST_F(RealDialogOpsTest, PopupMenusReturnTheChosenItemAndNeverADisabledOne) {
    QWidget owner;
    WhenShown([&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->parentWidget(), &owner);
        EXPECT_EQ(menu->actions().size(), 4);
        // The separator is an action of its own, at index 2.
        EXPECT_TRUE(menu->actions().at(2)->isSeparator());
        ClickAction(menu, "Modificar");
        EXPECT_TRUE(menu->isVisible()) << "a disabled item closes nothing";
        ClickAction(menu, "Borrar");
    });
    // The actions are built once, and the same list is tracked three times below.
    const QList<QAction*> actions = MenuActions(kMenu, &owner);
    int triggered = 0;
    for (QAction* action : actions) {
        // Counts triggers to show that the menu itself triggers none of the actions.
        QObject::connect(action, &QAction::triggered, [&triggered] { ++triggered; });
    }
    // Clicking Borrar returns its id, 3.
    EXPECT_EQ(ChosenId(ops_.TrackPopupMenu(&owner, actions, {20, 20})), 3);

    // The keyboard skips disabled items and the separator.
    WhenShown([] {
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        // Down skips Imprimir, Modificar and the separator and lands on Borrar; Return then takes
        // it, so the result is again 3.
        PressKey(menu, Qt::Key_Down);
        PressKey(menu, Qt::Key_Return);
    });
    EXPECT_EQ(ChosenId(ops_.TrackPopupMenu(&owner, actions, {20, 20})), 3);

    WhenShown([] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ClickAction(menu, "Imprimir");
        // Clicking the disabled Imprimir leaves the menu open; Esc then closes it with nothing
        // chosen, which ChosenId gives as 0.
        PressKey(menu, Qt::Key_Escape);
    });
    EXPECT_EQ(ChosenId(ops_.TrackPopupMenu(&owner, actions, {20, 20})), 0);
    EXPECT_EQ(triggered, 0) << "the caller triggers the action chosen, once the menu is closed";
}

TEST_F(RealDialogOpsTest, ModalRunsYieldOkOnlyWhenAcceptedAndAreOwnedByTheRunningDialog) {
    // The main window is a modal dialog itself.
    QDialog mainWindow;
    // The dialog below is created without a parent, so the run itself must make this running modal
    // dialog its owner while the dialog stays a window of its own.
    mainWindow.setWindowModality(Qt::ApplicationModal);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    for (const bool accept : {true, false}) {
        QDialog dialog;
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.parentWidget(), &mainWindow);
            EXPECT_TRUE(dialog.isWindow());
            // Both endings are checked: accept must give Ok and reject must give Cancel.
            accept ? dialog.accept() : dialog.reject();
        });
        EXPECT_EQ(ops_.DoModal(dialog), accept ? DialogResult::Ok : DialogResult::Cancel);
    }
}

// A dialog that shows a box just before it closes (Ajustes on "Aceptar", about the new
// register) gives the keyboard back to its owner, to the control that had it.
TEST_F(RealDialogOpsTest, AModalRunGivesTheKeyboardBackToTheOwnersControl) {
    QDialog mainWindow;
    auto* layout = new QVBoxLayout(&mainWindow);
    layout->addWidget(new QLineEdit(&mainWindow));
    auto* typing = new QLineEdit(&mainWindow);
    layout->addWidget(typing);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    typing->setFocus();
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "Aceptar" : "Cancelar");
        QDialog dialog;
        // Inside the run, a box is shown and answered with Return, and the dialog is closed
        // straight after it.
        QTimer::singleShot(0, [&] {
            WhenShown([] { PressKey(QApplication::activeModalWidget(), Qt::Key_Return); });
            ops_.ShowMessageBox(&dialog, QStringLiteral("Aviso"), {}, BoxStyle::Plain);
            accept ? dialog.accept() : dialog.reject();
        });
        ops_.DoModal(dialog);
        // The main window must be active again with the focus on the second edit rather than the
        // first, so the focus is put back where it was, not given out afresh.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
        EXPECT_EQ(QApplication::activeWindow(), &mainWindow);
        EXPECT_EQ(QApplication::focusWidget(), typing);
    }
}

TEST_F(RealDialogOpsTest, SaveFileDialogsOfferTheNameInSpanishAndGiveThePathChosen) {
    QTemporaryDir folder;
    QWidget owner;
    // The suggested name carries the .csv suffix that a bare typed name must take on.
    const QString suggested = folder.filePath("registro_2016-08-01_2016-08-31.csv");
    const struct {
        QString typed; // none: the suggestion is kept
        bool accept;
        QString chosen;
    } cases[]{
        {{}, true, suggested},
        // A bare name gets the suggestion's suffix.
        {"julio", true, folder.filePath("julio.csv")},
        {{}, false, {}},
    };
    for (const auto& c : cases) {
        WhenShown([&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->parentWidget(), &owner);
            EXPECT_EQ(dialog->windowTitle(), "Exportar CSV");
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            std::map<QString, QPushButton*> buttons;
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                // Only visible buttons are kept, keyed by their plain text.
                if (button->isVisible()) {
                    buttons[Plain(button->text())] = button;
                }
            }
            ASSERT_TRUE(buttons.contains("Guardar"));
            ASSERT_TRUE(buttons.contains("Cancelar"));
            if (!c.typed.isEmpty()) {
                auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                ASSERT_NE(name, nullptr);
                name->setText(c.typed);
            }
            Click(buttons[c.accept ? "Guardar" : "Cancelar"]);
            // If the click left the dialog open, the dialog is rejected so that ChooseSaveFile
            // returns and the test fails instead of hanging.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the file dialog stayed open";
                static_cast<QDialog*>(dialog)->done(QDialog::Rejected);
            }
        });
        // Cancelling returns an empty string; accepting returns the full path inside the temporary
        // folder.
        EXPECT_EQ(ops_.ChooseSaveFile(&owner, "Exportar CSV", suggested, "Archivos CSV (*.csv)"),
                  c.chosen);
    }
}

} // namespace
