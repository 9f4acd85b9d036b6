#include "tests/support/ScriptedDialogOps.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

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

} // namespace

ScriptedDialogOps::ScriptedDialogOps() : previous_(SetDialogOpsForTesting(this)) {}

ScriptedDialogOps::~ScriptedDialogOps() {
    SetDialogOpsForTesting(previous_);
    EXPECT_TRUE(boxHandlers_.empty())
        << boxHandlers_.size() << " expected message box(es) never shown";
    EXPECT_TRUE(menuChoices_.empty()) << menuChoices_.size() << " expected menu(s) never shown";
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
    menuChoices_.push_back(id);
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
        const BoxHandler handler = std::move(boxHandlers_.front());
        boxHandlers_.pop_front();
        box.answer = handler(box);
    } else if (defaultAnswer_) {
        box.answer = *defaultAnswer_;
    } else {
        ADD_FAILURE() << "Unexpected " << StyleName(style) << " message box, caption \""
                      << caption.toStdString() << "\", text \"" << text.toStdString() << "\"";
        box.answer = style == BoxStyle::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
    }
    boxes_.push_back(box);
    return box.answer;
}

int ScriptedDialogOps::TrackPopupMenu(QWidget* owner, const std::vector<PopupMenuItem>& items,
                                      QPoint globalPos) {
    Menu menu{owner, items, globalPos, 0};
    if (menuChoices_.empty()) {
        ADD_FAILURE() << "Unexpected pop-up menu with " << items.size() << " entries";
    } else {
        const int clicked = menuChoices_.front();
        menuChoices_.pop_front();
        const auto item = std::find_if(items.begin(), items.end(), [clicked](const auto& entry) {
            return !entry.separator && entry.id == clicked;
        });
        if (clicked != 0 && item == items.end()) {
            ADD_FAILURE() << "The menu has no item " << clicked;
        }
        menu.chosen = item != items.end() && item->enabled ? clicked : 0;
    }
    menus_.push_back(menu);
    return menu.chosen;
}

DialogResult ScriptedDialogOps::DoModal(QDialog& dialog) {
    AdoptActiveWindowAsOwner(dialog);
    dialog.setResult(QDialog::Rejected);
    // Modal as in a real run, so other windows take no input and nested runs find their owner.
    const bool wasModal = dialog.testAttribute(Qt::WA_ShowModal);
    dialog.setAttribute(Qt::WA_ShowModal, true);
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog)) << "dialog never became active";
    const bool scripted = !modalScripts_.empty();
    if (scripted) {
        const ModalScript script = std::move(modalScripts_.front());
        modalScripts_.pop_front();
        script(dialog);
    }
    if (dialog.isVisible()) {
        dialog.done(QDialog::Rejected);
    }
    dialog.setAttribute(Qt::WA_ShowModal, wasModal);
    const DialogResult result =
        dialog.result() == QDialog::Accepted ? DialogResult::Ok : DialogResult::Cancel;
    modals_.push_back({&dialog, QString::fromLatin1(dialog.metaObject()->className()),
                       dialog.windowTitle(), scripted, result});
    return result;
}

QString ScriptedDialogOps::ChooseSaveFile(QWidget* owner, const QString& caption,
                                          const QString& suggestedPath, const QString& filter) {
    SaveFile shown{owner, caption, suggestedPath, filter, {}};
    if (saveFileAnswers_.empty()) {
        ADD_FAILURE() << "Unexpected save-file dialog \"" << caption.toStdString() << "\"";
    } else {
        shown.chosen = saveFileAnswers_.front();
        saveFileAnswers_.pop_front();
    }
    saveFiles_.push_back(shown);
    return shown.chosen;
}
