#pragma once

#include "ui/platform/DialogOps.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QObject;

// One entry of a pop-up menu as it was shown, in display order: the id its action carries as
// data, its text and whether it could be chosen. A separator has no id and no text.
struct PopupMenuItem {
    int id = 0;
    QString text;
    bool enabled = true;
    bool separator = false;

    static PopupMenuItem Separator() { return {0, {}, false, true}; }
    friend bool operator==(const PopupMenuItem&, const PopupMenuItem&) = default;
};

// Actions that show as these entries, each with its id as data, owned by `owner`.
QList<QAction*> MenuActions(const std::vector<PopupMenuItem>& items, QObject* owner);
// The id a chosen action carries; 0 for none.
int ChosenId(const QAction* action);

// Dialog operations for tests: while it lives it is the current instance. It records every
// message box, pop-up menu, modal run and save-file dialog, and answers from queues filled by the
// test. A box or menu that nothing expected fails the test (unless the test opted in to a default
// answer), and so does an answer still queued when it is destroyed.
class ScriptedDialogOps : public DialogOps {
  public:
    struct Box {
        const QWidget* owner;
        QString text;
        QString caption;
        BoxStyle style;
        BoxAnswer answer;
    };
    struct Menu {
        const QWidget* owner;
        std::vector<PopupMenuItem> items;
        QPoint position;
        int chosen; // the id of the action chosen, 0 for none
    };
    struct SaveFile {
        const QWidget* owner;
        QString caption;
        QString suggestedPath;
        QString filter;
        QString chosen;
    };
    struct Modal {
        const QDialog* dialog; // for comparison only: the dialog is usually gone
        QString className;
        QString caption;
        bool scripted;
        DialogResult result;
    };

    // Runs while a box is shown (to look at the focus, say) and gives its answer.
    using BoxHandler = std::function<BoxAnswer(const Box&)>;
    // Acts on a dialog shown by DoModal as the user would; may end it.
    using ModalScript = std::function<void(QDialog&)>;

    ScriptedDialogOps();
    ~ScriptedDialogOps() override;
    ScriptedDialogOps(const ScriptedDialogOps&) = delete;
    ScriptedDialogOps& operator=(const ScriptedDialogOps&) = delete;

    void QueueBoxAnswer(BoxAnswer answer);
    void QueueBoxHandler(BoxHandler handler);
    // Boxes beyond the queue get this answer instead of failing the test.
    void AnswerUnexpectedBoxesWith(BoxAnswer answer) { defaultAnswer_ = answer; }

    // The id of the action the user clicks in the next menu: 0 dismisses it. Clicking a
    // disabled action or a separator chooses nothing, and the menu yields none.
    void QueueMenuChoice(int id);
    // The next menu is shown for real, as a Qt menu at its position, and the user presses these
    // keys in it; it yields the item they choose. Keys that leave it open fail the test, and the
    // menu is closed.
    void QueueMenuKeys(std::vector<int> keys);

    void QueueModalScript(ModalScript script);

    // The path the user chooses in the next save-file dialog; empty cancels it.
    void QueueSaveFile(const QString& path);

    const std::vector<Box>& Boxes() const { return boxes_; }
    const std::vector<Menu>& Menus() const { return menus_; }
    const std::vector<Modal>& Modals() const { return modals_; }
    const std::vector<SaveFile>& SaveFiles() const { return saveFiles_; }

    BoxAnswer ShowMessageBox(QWidget* owner, const QString& text, const QString& caption,
                             BoxStyle style) override;
    QAction* TrackPopupMenu(QWidget* owner, const QList<QAction*>& actions,
                            QPoint globalPos) override;
    // Shows the dialog without a modal loop, runs the next queued script on it, and ends it
    // with a cancel (done(Rejected), not the dialog's own reject()) if the script left it open.
    // Without a queued script the dialog is only opened and cancelled.
    DialogResult DoModal(QDialog& dialog) override;
    QString ChooseSaveFile(QWidget* owner, const QString& caption, const QString& suggestedPath,
                           const QString& filter) override;

  private:
    DialogOps* previous_;
    std::deque<BoxHandler> boxHandlers_;
    std::optional<BoxAnswer> defaultAnswer_;
    // Each gives the action chosen in one menu.
    using MenuAnswer =
        std::function<QAction*(QWidget* owner, const QList<QAction*>& actions, QPoint globalPos)>;
    std::deque<MenuAnswer> menuAnswers_;
    std::deque<ModalScript> modalScripts_;
    std::deque<QString> saveFileAnswers_;
    std::vector<Box> boxes_;
    std::vector<Menu> menus_;
    std::vector<Modal> modals_;
    std::vector<SaveFile> saveFiles_;
};
