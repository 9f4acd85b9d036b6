/*
 * A dialog-ops object installed while it lives, which answers message boxes, pop-up menus, modal
 * dialogs and save-file dialogs from first-in-first-out queues the test fills beforehand. It
 * records each one shown for later checks. A box, menu or save-file dialog shown with its queue
 * empty is a test failure that still gets an answer, and anything queued but never used fails at
 * destruction. DoModal really shows the dialog modally and runs the queued script against it.
 * Queued menu keys run the real menu and press keys into it.
 */
#include "tests/support/ScriptedDialogOps.h"

#include "ui/platform/RealDialogOps.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// "?" covers a value outside the three named styles.
const char* StyleName(BoxStyle style) {
    switch (style) {
    case BoxStyle::Plain:
        return "plain";
    case BoxStyle::Warning:
        return "warning";
    case BoxStyle::YesNo:
        return "yes/no";
    }
    return "?";
}

// Rebuilds the shown items from the actions, taking each id from the action's data as MenuActions
// stores it.
std::vector<PopupMenuItem> MenuAsShown(const QList<QAction*>& actions) {
    std::vector<PopupMenuItem> items;
    for (const QAction* action : actions) {
        items.push_back(action->isSeparator()
                            ? PopupMenuItem::Separator()
                            : PopupMenuItem{action->data().toInt(), action->text(),
                                            action->isEnabled(), false});
    }
    return items;
}

} // namespace

// The actions are parented to owner, so they are deleted with it.
QList<QAction*> MenuActions(const std::vector<PopupMenuItem>& items, QObject* owner) {
    QList<QAction*> actions;
    for (const PopupMenuItem& item : items) {
        auto* action = new QAction(item.text, owner);
        action->setSeparator(item.separator);
        action->setData(item.id);
        action->setEnabled(item.enabled);
        actions << action;
    }
    return actions;
}

int ChosenId(const QAction* action) {
    // 0 stands for no choice, as when the menu is dismissed.
    return action != nullptr ? action->data().toInt() : 0;
}

// The previous ops are kept, so nested instances restore each other in order.
ScriptedDialogOps::ScriptedDialogOps() : previous_(SetDialogOpsForTesting(this)) {}

ScriptedDialogOps::~ScriptedDialogOps() {
    // Restored before the checks, so a failing expectation leaves no dangling pointer installed.
    SetDialogOpsForTesting(previous_);
    EXPECT_TRUE(boxHandlers_.empty())
        << boxHandlers_.size() << " expected message box(es) never shown";
    EXPECT_TRUE(menuAnswers_.empty()) << menuAnswers_.size() << " expected menu(s) never shown";
    EXPECT_TRUE(modalScripts_.empty()) << modalScripts_.size() << " expected dialog(s) never run";
    EXPECT_TRUE(saveFileAnswers_.empty())
        << saveFileAnswers_.size() << " expected save-file dialog(s) never shown";
}

void ScriptedDialogOps::QueueBoxAnswer(BoxAnswer answer) {
    boxHandlers_.push_back([answer](const Box&) { return answer; });
}

void ScriptedDialogOps::QueueBoxHandler(BoxHandler handler) {
    boxHandlers_.push_back(std::move(handler));
}

void ScriptedDialogOps::QueueMenuChoice(int id) {
    menuAnswers_.push_back([id](QWidget*, const QList<QAction*>& actions, QPoint) -> QAction* {
        // Separators are skipped, so they never match an id.
        const auto action =
            std::find_if(actions.begin(), actions.end(), [id](const QAction* entry) {
                return !entry->isSeparator() && entry->data().toInt() == id;
            });
        // Id 0 means dismissing the menu on purpose, so it is not a failure.
        if (id != 0 && action == actions.end()) {
            ADD_FAILURE() << "The menu has no item " << id;
        }
        // A disabled item yields nothing, as a real menu would.
        return action != actions.end() && (*action)->isEnabled() ? *action : nullptr;
    });
}

void ScriptedDialogOps::QueueMenuKeys(std::vector<int> keys) {
    // The real menu blocks in its own loop, so the key presses are queued with a zero-delay timer
    // that fires once the menu is open.
    menuAnswers_.push_back([keys = std::move(keys)](QWidget* owner, const QList<QAction*>& actions,
                                                    QPoint globalPos) {
        // Pressed from inside the menu's own loop, once it is open.
        QTimer::singleShot(0, [keys] {
            for (const int key : keys) {
                QWidget* menu = QApplication::activePopupWidget();
                if (menu == nullptr) {
                    ADD_FAILURE() << "no menu open for key " << key;
                    return;
                }
                QTest::keyClick(menu, static_cast<Qt::Key>(key));
            }
            // If keys leave the menu open, the test fails and the menu is closed, so
            // TrackPopupMenu can return.
            if (QWidget* menu = QApplication::activePopupWidget()) {
                ADD_FAILURE() << "the keys left the menu open";
                menu->close();
            }
        });
        return RealDialogOps().TrackPopupMenu(owner, actions, globalPos);
    });
}

void ScriptedDialogOps::QueueModalScript(ModalScript script) {
    modalScripts_.push_back(std::move(script));
}

void ScriptedDialogOps::QueueSaveFile(const QString& path) {
    saveFileAnswers_.push_back(path);
}

BoxAnswer ScriptedDialogOps::ShowMessageBox(QWidget* owner, const QString& text,
                                            const QString& caption, BoxStyle style) {
    Box box{owner, text, caption, style, BoxAnswer::Ok};
    if (!boxHandlers_.empty()) {
        // The handler is moved out before it is popped, so the handler itself may queue further
        // answers.
        const BoxHandler handler = std::move(boxHandlers_.front());
        boxHandlers_.pop_front();
        box.answer = handler(box);
    } else if (defaultAnswer_) {
        box.answer = *defaultAnswer_;
    } else {
        ADD_FAILURE() << "Unexpected " << StyleName(style) << " message box, caption \""
                      << caption.toStdString() << "\", text \"" << text.toStdString() << "\"";
        // The fallback is No for a yes/no box and Ok for the others.
        box.answer = style == BoxStyle::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
    }
    // Every box is recorded, whether it was expected or not.
    boxes_.push_back(box);
    return box.answer;
}

QAction* ScriptedDialogOps::TrackPopupMenu(QWidget* owner, const QList<QAction*>& actions,
                                           QPoint globalPos) {
    Menu menu{owner, MenuAsShown(actions), globalPos, 0};
    QAction* chosen = nullptr;
    if (menuAnswers_.empty()) {
        ADD_FAILURE() << "Unexpected pop-up menu with " << actions.size() << " entries";
    } else {
        const MenuAnswer answer = std::move(menuAnswers_.front());
        menuAnswers_.pop_front();
        chosen = answer(owner, actions, globalPos);
    }
    menu.chosen = ChosenId(chosen);
    menus_.push_back(menu);
    return chosen;
}

DialogResult ScriptedDialogOps::DoModal(QDialog& dialog) {
    AdoptActiveWindowAsOwner(dialog);
    // Preset to Rejected, so a script that closes the dialog without accepting yields Cancel.
    dialog.setResult(QDialog::Rejected);
    // Modal as in a real run, so other windows take no input and nested runs find their owner.
    const bool wasModal = dialog.testAttribute(Qt::WA_ShowModal);
    dialog.setAttribute(Qt::WA_ShowModal, true);
    dialog.show();
    // Waiting for activation lets the script's input reach the dialog.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog)) << "dialog never became active";
    const bool scripted = !modalScripts_.empty();
    if (scripted) {
        const ModalScript script = std::move(modalScripts_.front());
        modalScripts_.pop_front();
        script(dialog);
    }
    // A dialog still open after its script, or shown with no script, is rejected, so DoModal never
    // returns with it visible.
    if (dialog.isVisible()) {
        dialog.done(QDialog::Rejected);
    }
    // The modal attribute is restored, so a dialog shown again keeps its own setting.
    dialog.setAttribute(Qt::WA_ShowModal, wasModal);
    const DialogResult result =
        dialog.result() == QDialog::Accepted ? DialogResult::Ok : DialogResult::Cancel;
    // The dialog's class name, title, whether a script ran, and its result are recorded.
    modals_.push_back({&dialog, QString::fromLatin1(dialog.metaObject()->className()),
                       dialog.windowTitle(), scripted, result});
    return result;
}

QString ScriptedDialogOps::ChooseSaveFile(QWidget* owner, const QString& caption,
                                          const QString& suggestedPath, const QString& filter) {
    SaveFile shown{owner, caption, suggestedPath, filter, {}};
    // With no queued path, the test fails and the empty string is returned as the chosen path.
    if (saveFileAnswers_.empty()) {
        ADD_FAILURE() << "Unexpected save-file dialog \"" << caption.toStdString() << "\"";
    } else {
        shown.chosen = saveFileAnswers_.front();
        saveFileAnswers_.pop_front();
    }
    saveFiles_.push_back(shown);
    return shown.chosen;
}
