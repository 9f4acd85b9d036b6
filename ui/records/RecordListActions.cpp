#include "ui/records/RecordListActions.h"

#include "desk/StayDeletion.h"
#include "printing/StayReceipt.h"
#include "register/StayRegister.h"
#include "settings/SettingsReaders.h"
#include "ui/platform/DialogOps.h"
#include "ui/records/CModificarDlg.h"
#include "ui/records/ClerkPrinting.h"
#include "ui/records/RecordIdRole.h"
#include "ui/records/RecordListReceipt.h"
#include "ui/records/RegisterWait.h"
#include "ui/records/StatementFailureBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include <algorithm>
#include <utility>

namespace {

// The selected rows as spans [top, bottom], read from the selection's ranges so that a whole
// selected list of a million rows costs no more than one range.
std::vector<std::pair<int, int>> SelectedRowSpans(const QAbstractItemView& view) {
    std::vector<std::pair<int, int>> spans;
    if (const QItemSelectionModel* selection = view.selectionModel()) {
        for (const QItemSelectionRange& range : selection->selection()) {
            if (range.isValid()) {
                spans.emplace_back(range.top(), range.bottom());
            }
        }
    }
    return spans;
}

QString DeleteQuestion(int rows) {
    return rows == 1 ? QStringLiteral("¿Borrar 1 registro?")
                     : QStringLiteral("¿Borrar %1 registros?").arg(rows);
}

// The current row chosen for the menu asked for from the keyboard, as a right click chooses the
// row under the pointer: outside the selection it becomes the selection, inside it the
// selection stays.
void SelectCurrentRowForMenu(QAbstractItemView& view) {
    QItemSelectionModel* selection = view.selectionModel();
    const QModelIndex current = view.currentIndex();
    if (selection == nullptr || !current.isValid() ||
        selection->rowIntersectsSelection(current.row(), current.parent())) {
        return;
    }
    selection->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Where the menu asked for from the keyboard opens, in global coordinates: under the current
// cell's left edge, the row scrolled into sight first; at the list's top left corner without a
// current row.
QPoint KeyboardMenuPosition(QAbstractItemView& view) {
    QWidget& area = *view.viewport();
    QPoint corner = area.rect().topLeft();
    const QModelIndex current = view.currentIndex();
    if (current.isValid()) {
        view.scrollTo(current);
        const QRect cell = view.visualRect(current).intersected(area.rect());
        if (!cell.isEmpty()) {
            corner = cell.bottomLeft();
        }
    }
    return area.mapToGlobal(corner);
}

// The keys that ask for the context menu of the focused control: the Menu key, and Shift+F10
// where the keyboard has none.
bool IsContextMenuKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::KeypadModifier;
    return key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && held == Qt::ShiftModifier);
}

// Takes a list's right clicks, menu keys and Delete key to the actions.
class RecordListWiring : public QObject {
  public:
    RecordListWiring(QAbstractItemView& view, QWidget* owner, StayRegister& stays,
                     RecordListLayout layout, RecordListHooks hooks)
        : QObject(&view), view_(view), viewport_(view.viewport()), owner_(owner), stays_(stays),
          layout_(layout), hooks_(std::move(hooks)) {
        view.installEventFilter(this);
        view.viewport()->installEventFilter(this);
        imprimir_ = MenuAction(QStringLiteral("Imprimir"), kMenuImprimir, &RecordListWiring::Print);
        modificar_ =
            MenuAction(QStringLiteral("Modificar"), kMenuModificar, &RecordListWiring::Edit);
        separator_ = new QAction(this);
        separator_->setSeparator(true);
        borrar_ = MenuAction(QStringLiteral("Borrar"), kMenuBorrar, &RecordListWiring::Delete);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == viewport_ && event->type() == QEvent::ContextMenu) {
            return OnViewportContextMenu(*static_cast<QContextMenuEvent*>(event));
        }
        if (watched != &view_) {
            return false;
        }
        if (event->type() == QEvent::KeyPress) {
            return OnKeyPress(*static_cast<QKeyEvent*>(event));
        }
        // The window system's own menu request from the keyboard (the Menu key under X11,
        // Shift+F10 under Windows) reaches the list itself. The key press that may come with it
        // arrives while the menu is open, and goes to the menu.
        if (event->type() == QEvent::ContextMenu &&
            static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Mouse) {
            RunKeyboardMenu();
            return true;
        }
        return false;
    }

  private:
    QAction* MenuAction(const QString& text, RecordMenuItem item,
                        void (RecordListWiring::*slot)()) {
        auto* action = new QAction(text, this);
        action->setData(item);
        connect(action, &QAction::triggered, this, slot);
        return action;
    }

    void Print() { PrintSelectedRow(view_, owner_, stays_, layout_); }

    void Edit() {
        EditSelectedRow(view_, stays_);
        if (hooks_.afterEdit) {
            hooks_.afterEdit();
        }
    }

    void Delete() {
        if (DeleteSelectedRows(view_, owner_, stays_) && hooks_.afterConfirmedDelete) {
            hooks_.afterConfirmedDelete();
        }
    }

    // The menu at globalPos, its actions enabled for the rows selected now; the one chosen is
    // carried out once the menu has closed.
    void RunMenu(QPoint globalPos) {
        const int rows = SelectedRowCount(view_);
        imprimir_->setEnabled(rows == 1);
        modificar_->setEnabled(rows == 1);
        borrar_->setEnabled(rows >= 1);
        if (QAction* chosen = Dialogs().TrackPopupMenu(
                owner_, {imprimir_, modificar_, separator_, borrar_}, globalPos)) {
            chosen->trigger();
        }
    }

    bool OnKeyPress(const QKeyEvent& key) {
        if (key.key() == Qt::Key_Delete) {
            Delete();
            return true;
        }
        if (IsContextMenuKey(key)) {
            RunKeyboardMenu();
            return true;
        }
        return false;
    }

    // From the keyboard the menu is for the current row, as after a right click it is for the
    // row under the pointer.
    void RunKeyboardMenu() {
        SelectCurrentRowForMenu(view_);
        RunMenu(KeyboardMenuPosition(view_));
    }

    bool OnViewportContextMenu(const QContextMenuEvent& click) {
        if (click.reason() != QContextMenuEvent::Mouse) {
            return false;
        }
        // On the empty part of the list the click leaves nothing selected, as a left click
        // there does: the menu must not offer rows that may be scrolled out of sight.
        if (!view_.indexAt(click.pos()).isValid()) {
            view_.clearSelection();
        }
        RunMenu(click.globalPos());
        return true;
    }

    QAbstractItemView& view_;
    // Kept from the start: while the list is being destroyed its viewport still gets events,
    // and the list can no longer be asked for it.
    const QWidget* viewport_;
    QWidget* owner_;
    StayRegister& stays_;
    RecordListLayout layout_;
    RecordListHooks hooks_;
    QAction* imprimir_ = nullptr;
    QAction* modificar_ = nullptr;
    QAction* separator_ = nullptr;
    QAction* borrar_ = nullptr;
};

} // namespace

QString CellText(const QAbstractItemModel& model, int row, int column) {
    return model.index(row, column).data(Qt::DisplayRole).toString();
}

int SelectedRowCount(const QAbstractItemView& view) {
    std::vector<std::pair<int, int>> spans = SelectedRowSpans(view);
    std::sort(spans.begin(), spans.end());
    // Ranges of different columns may cover the same rows.
    int count = 0;
    int counted = -1; // rows up to here are counted
    for (const auto& [top, bottom] : spans) {
        if (bottom > counted) {
            count += bottom - std::max(top, counted + 1) + 1;
            counted = bottom;
        }
    }
    return count;
}

int FirstSelectedRow(const QAbstractItemView& view) {
    int first = -1;
    for (const auto& [top, bottom] : SelectedRowSpans(view)) {
        if (first < 0 || top < first) {
            first = top;
        }
    }
    return first;
}

bool DeleteSelectedRows(QAbstractItemView& view, QWidget* owner, StayRegister& stays) {
    const int rows = SelectedRowCount(view);
    if (rows == 0 ||
        Dialogs().ShowMessageBox(owner, DeleteQuestion(rows), QStringLiteral("Confirmar Borrado"),
                                 BoxStyle::YesNo) != BoxAnswer::Yes) {
        return false;
    }
    QAbstractItemModel& model = *view.model();
    // Deleted from the top down, each on its own; a row leaves the list even when its statement
    // failed. The rows leave the list together at the end, a block at a time from the bottom,
    // so a large selection in a long list is not shifted once per row.
    std::vector<std::pair<int, int>> spans = SelectedRowSpans(view);
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int, int>> blocks; // disjoint, ascending
    for (const auto& [top, bottom] : spans) {
        if (!blocks.empty() && top <= blocks.back().second + 1) {
            blocks.back().second = std::max(blocks.back().second, bottom);
        } else {
            blocks.emplace_back(top, bottom);
        }
    }
    std::vector<RecordId> ids;
    for (const auto& [top, bottom] : blocks) {
        for (int row = top; row <= bottom; ++row) {
            // The list only holds ids the register gave; anything else deletes nothing.
            if (const std::optional<RecordId> id = RowRecordId(model, row)) {
                ids.push_back(*id);
            }
        }
    }
    if (!ids.empty()) {
        const RegisterWait wait(owner);
        DeleteStays(stays, ids, AfterFailedDeletion::GoOn, StatementFailureBox(owner));
    }
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
        model.removeRows(block->first, block->second - block->first + 1);
    }
    return true;
}

void PrintSelectedRow(const QAbstractItemView& view, QWidget* owner, StayRegister& stays,
                      RecordListLayout layout) {
    const int row = FirstSelectedRow(view);
    if (row < 0) {
        return;
    }
    const QAbstractItemModel& model = *view.model();
    ReceiptFields fields = layout == RecordListLayout::TodaysArrivals
                               ? TodaysArrivalsReceipt(model, row, owner, stays)
                               : SummaryReceipt(model, row);
    {
        const RegisterWait wait(owner);
        AddExemptLines(fields, model, row, stays);
    }
    PrintReceiptForClerk(owner, fields, EstablishmentForPrinting(SettingsStore()),
                         QStringLiteral("Elija «Imprimir» de nuevo cuando haya una impresora "
                                        "predeterminada."));
}

void EditSelectedRow(const QAbstractItemView& view, StayRegister& stays) {
    const int row = FirstSelectedRow(view);
    if (row < 0) {
        return;
    }
    CModificarDlg editor;
    editor.SetRecordId(RowRecordId(*view.model(), row));
    editor.SetRegister(stays);
    editor.DoModal();
}

void ConnectRecordListActions(QAbstractItemView& view, QWidget* owner, StayRegister& stays,
                              RecordListLayout layout, RecordListHooks hooks) {
    new RecordListWiring(view, owner, stays, layout, std::move(hooks));
}
