/*
 * Tests a dialog-layer test double: while a ScriptedDialogOps object lives, calls made through
 * Dialogs() are recorded by it and answered from what was queued on it. Message boxes take queued
 * answers, popup menus take queued ids or keys, and modal dialogs run queued scripts. Each test
 * checks both the answer returned and the record kept in Boxes(), Menus() or Modals().
 */
#include "tests/support/ScriptedDialogOps.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(ScriptedDialogOpsTest, RecordsAndAnswersFromItsQueues) {
    ScriptedDialogOps ops;
    QWidget owner;
    // Each call takes the next queued answer or choice, in the order they were queued.
    ops.QueueBoxAnswer(BoxAnswer::No);
    ops.QueueMenuChoice(1);
    ops.QueueMenuChoice(3);
    EXPECT_EQ(Dialogs().ShowMessageBox(&owner, "¿Borrar 2 registros?", "Confirmar Borrado",
                                       BoxStyle::YesNo),
              BoxAnswer::No);
    const std::vector<PopupMenuItem> items{
        {1, "Imprimir", false}, PopupMenuItem::Separator(), {3, "Borrar", true}};
    const QList<QAction*> actions = MenuActions(items, &owner);
    // The first queued id, 1, names the item built with false, so no action comes back and
    // ChosenId gives 0.
    EXPECT_EQ(ChosenId(Dialogs().TrackPopupMenu(&owner, actions, {5, 6})), 0) << "disabled";
    EXPECT_EQ(ChosenId(Dialogs().TrackPopupMenu(&owner, actions, {5, 6})), 3);

    ASSERT_EQ(ops.Boxes().size(), 1u);
    EXPECT_EQ(ops.Boxes()[0].owner, &owner);
    EXPECT_EQ(ops.Boxes()[0].caption, "Confirmar Borrado");
    EXPECT_EQ(ops.Boxes()[0].style, BoxStyle::YesNo);
    ASSERT_EQ(ops.Menus().size(), 2u);
    EXPECT_EQ(ops.Menus()[0].items, items);
    EXPECT_EQ(ops.Menus()[0].position, QPoint(5, 6));
}

// A menu shown for real takes the keys: the arrows pass the disabled item, Enter chooses; keys
// that leave it open fail the test, and it is closed choosing nothing.
TEST(ScriptedDialogOpsTest, KeysChooseInAMenuShownForReal) {
    ScriptedDialogOps ops;
    QWidget owner;
    const QList<QAction*> actions = MenuActions(
        {{1, "Imprimir", false}, PopupMenuItem::Separator(), {3, "Borrar", true}}, &owner);
    ops.QueueMenuKeys({Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(ChosenId(Dialogs().TrackPopupMenu(&owner, actions, {5, 6})), 3);
    ops.QueueMenuKeys({Qt::Key_Down});
    // Down alone only moves the highlight, so the menu stays open; the double reports the failure
    // and closes the menu, which the last check shows by finding no active popup.
    EXPECT_NONFATAL_FAILURE(
        EXPECT_EQ(ChosenId(Dialogs().TrackPopupMenu(&owner, actions, {5, 6})), 0),
        "the keys left the menu open");
    ASSERT_EQ(ops.Menus().size(), 2u);
    EXPECT_EQ(ops.Menus()[0].chosen, 3);
    EXPECT_EQ(ops.Menus()[0].position, QPoint(5, 6));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(ScriptedDialogOpsTest, AnUnexpectedBoxFailsTheTest) {
    ScriptedDialogOps ops;
    // With nothing queued, the box is reported as a failure and answered No.
    EXPECT_NONFATAL_FAILURE(
        EXPECT_EQ(Dialogs().ShowMessageBox(nullptr, "¿Salir?", "", BoxStyle::YesNo), BoxAnswer::No),
        "Unexpected yes/no message box");
    ops.AnswerUnexpectedBoxesWith(BoxAnswer::Yes);
    EXPECT_EQ(Dialogs().ShowMessageBox(nullptr, "¿Salir?", "", BoxStyle::YesNo), BoxAnswer::Yes);
}

TEST(ScriptedDialogOpsTest, ADialogLeftOpenByItsScriptIsCancelled) {
    ScriptedDialogOps ops;
    ops.QueueModalScript([](QDialog& d) { EXPECT_TRUE(d.isVisible()); });
    QDialog dialog;
    dialog.setWindowTitle("Resumen");
    // The script only looks, so the double closes the dialog itself and DoModal gives Cancel.
    EXPECT_EQ(Dialogs().DoModal(dialog), DialogResult::Cancel);
    EXPECT_FALSE(dialog.isVisible());

    // Without a script the dialog is opened and cancelled all the same.
    EXPECT_EQ(Dialogs().DoModal(dialog), DialogResult::Cancel);
    ASSERT_EQ(ops.Modals().size(), 2u);
    EXPECT_TRUE(ops.Modals()[0].scripted);
    EXPECT_FALSE(ops.Modals()[1].scripted);
    EXPECT_EQ(ops.Modals()[1].caption, "Resumen");
}

TEST(ScriptedDialogOpsTest, ANestedRunIsOwnedByTheDialogThatRunsIt) {
    ScriptedDialogOps ops;
    QDialog outer;
    QDialog inner;
    ops.QueueModalScript([&](QDialog&) {
        // This inner run takes the second queued script, whose accept gives Ok; the outer dialog
        // is cancelled afterwards.
        EXPECT_EQ(Dialogs().DoModal(inner), DialogResult::Ok);
        EXPECT_TRUE(outer.isVisible());
    });
    ops.QueueModalScript([](QDialog& d) { d.accept(); });
    EXPECT_EQ(Dialogs().DoModal(outer), DialogResult::Cancel);
    // The inner dialog is given the running dialog as its parent but stays a window of its own.
    EXPECT_EQ(inner.parentWidget(), &outer);
    EXPECT_TRUE(inner.isWindow());
}

} // namespace
