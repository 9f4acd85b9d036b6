/*
 * Drives the context menu, deletion, printing and editing that ConnectRecordListActions attaches
 * to a list of stays. The list lives in a ListWindow: a QTableView over a TextRowsModel in a plain
 * window, with two callbacks that count edits and confirmed deletions. Each fixture stores stays
 * first, copies their rows into the list and shows the window. Actions are then triggered by real
 * mouse clicks and key presses. Menu choices, box answers and dialog scripts are queued on ops_
 * beforehand and read back afterwards. Checks compare the list's rows with the ids still stored,
 * so rows removed from the list and stays deleted from storage are seen apart.
 */
#include "ui/records/RecordListActions.h"

#include "printing/StayReceipt.h"
#include "register/DisplayConversions.h"
#include "tests/support/ControlById.h"
#include "tests/support/FakePrintPage.h"
#include "tests/support/UserInput.h"
#include "tests/ui/support/PrintedReceipt.h"
#include "tests/ui/support/RecordMenuItems.h"
#include "tests/ui/support/StoredStays.h"
#include "tests/ui/support/TextRowsModel.h"
#include "ui/records/CModificarDlg.h"
#include "ui/records/RecordListReceipt.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace {

// Every delete confirmation is expected to carry this caption.
const QString kDeleteCaption = QStringLiteral("Confirmar Borrado");

// A window holding a list of stays, as the main window and the summary hold theirs.
class ListWindow {
  public:
    // The column count sizes the model. Row-wise extended selection lets Ctrl+clicks and
    // Shift+arrows select several whole rows. The first callback counts edits and the second
    // counts confirmed deletions, as the tests read them.
    ListWindow(int columns, StayRegister& stays, RecordListLayout layout) : model(columns) {
        auto* layoutBox = new QVBoxLayout(&window);
        view = new QTableView(&window);
        layoutBox->addWidget(view);
        view->setModel(&model);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->verticalHeader()->hide();
        // At 700 by 400 pixels the five fixture rows leave empty space at the bottom of the
        // viewport. The point RightClickOnSelection uses with no selection therefore falls on no
        // row.
        window.resize(700, 400);
        ConnectRecordListActions(*view, &window, stays, layout,
                                 {[this] { ++edits; }, [this] { ++confirmedDeletes; }});
    }

    void Show() {
        window.show();
        // Waiting for activation lets the key and mouse events that follow reach the view.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        view->setFocus();
    }

    // The centre of the row's cell in column 1 is a point inside the row for clicks and right
    // clicks.
    QPoint RowCentre(int row) const { return view->visualRect(model.index(row, 1)).center(); }

    // Selects exactly these rows with the mouse: a click, then Ctrl+clicks.
    void SelectRows(const std::vector<int>& rows) {
        // Clearing first lets a call select exactly the given rows. An empty vector leaves nothing
        // selected.
        view->clearSelection();
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        for (const int row : rows) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, RowCentre(row));
            modifiers = Qt::ControlModifier;
        }
    }

    // A right click at a point of the list, through the window system.
    void RightClick(QPoint inViewport) {
        // The click goes to the window's handle in window coordinates, so it passes through the
        // window system the way a real right click does rather than being delivered straight to
        // the viewport.
        QTest::mouseClick(window.windowHandle(), Qt::RightButton, Qt::NoModifier,
                          view->viewport()->mapTo(&window, inViewport));
    }
    // On the first selected row, or below the rows when none is selected.
    void RightClickOnSelection() {
        // A negative value means no row is selected.
        const int row = FirstSelectedRow(*view);
        // Ten pixels in and five above the viewport's bottom edge lies below the last row in the
        // 400-pixel window.
        RightClick(row >= 0 ? RowCentre(row) : QPoint(10, view->viewport()->height() - 5));
    }

    QStringList Ids() const {
        QStringList ids;
        for (const QStringList& row : model.Rows()) {
            // Column 0 holds the stay's id, as ArrivalsRow puts it first.
            ids << row.value(0);
        }
        return ids;
    }

    QWidget window;
    QTableView* view;
    TextRowsModel model;
    int edits = 0;
    int confirmedDeletes = 0;
};

class RecordListActionsTest : public StoredStaysTest {
  protected:
    // Five stays with the same dates are stored, each using its name as the reference too. ids_
    // keeps their ids in storage order, so a position in ids_ is also a row of the list.
    void SetUp() override {
        StoredStaysTest::SetUp();
        const char* names[]{"Ana", "Bo", "Cai", "Dan", "Eva"};
        for (const char* name : names) {
            ids_ << QString::number(
                Store(Stay(name, name, MakeDate(2016, 7, 1), MakeDate(2016, 7, 8))));
        }
        for (const QString& id : ids_) {
            list_.model.Append(ArrivalsRow(id));
        }
        list_.Show();
    }

    // The row of today's arrivals the main window shows for a stored stay.
    QStringList ArrivalsRow(const QString& id) {
        QStringList row;
        // The query reads the seven columns the list shows. Dates go through DisplayDate and the
        // total through DisplayAmount, so each cell reads as the main window would show it.
        db_.Execute(
            {"SELECT id,ref,nombre,llegada,salida,pax,total FROM base WHERE id=" + id.toStdString(),
             {}},
            [&](const RegisterRow& values) {
                row << values.text(0) << values.text(1) << values.text(2)
                    << DisplayDate(values.text(3)) << DisplayDate(values.text(4)) << values.text(5)
                    << DisplayAmount(values.text(6));
            });
        return row;
    }

    // Reads every id still in the base table, which shows what a deletion really removed.
    QStringList StoredIds() {
        QStringList ids;
        db_.Execute({"SELECT id FROM base", {}},
                    [&](const RegisterRow& row) { ids << row.text(0); });
        return ids;
    }

    // Turns list positions into stored ids. For example, Ids({1, 4}) gives the second and fifth
    // stays' ids.
    QStringList Ids(std::initializer_list<int> positions) const {
        QStringList ids;
        for (const int i : positions) {
            ids << ids_[i];
        }
        return ids;
    }

    QStringList ids_;
    // Seven columns match the seven values ArrivalsRow returns. The list is built before SetUp
    // fills it and shows it.
    ListWindow list_{7, register_, RecordListLayout::TodaysArrivals};
    // Print checks read the requests and printouts this fake receives.
    FakePrinter printer_;
};

// One table of cases covers three selections: with none selected both entries are disabled, with
// one row both are enabled, and with three rows only the second entry is. Each menu is either
// dismissed or has a disabled item clicked. Neither may choose anything, change the selection or
// open any box, dialog or printout.
TEST_F(RecordListActionsTest, TheMenuEnablesItsItemsByTheNumberOfSelectedRows) {
    const struct {
        std::vector<int> rows;
        std::vector<PopupMenuItem> menu;
    } cases[]{
        {{}, ExpectedRecordMenu(false, false)},
        {{2}, ExpectedRecordMenu(true, true)},
        {{0, 2, 3}, ExpectedRecordMenu(false, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows.size());
        list_.SelectRows(c.rows);
        ASSERT_EQ(SelectedRowCount(*list_.view), static_cast<int>(c.rows.size()));
        // Dismissed, then each disabled item clicked: neither chooses anything.
        std::vector<int> clicks{0};
        for (const PopupMenuItem& item : c.menu) {
            if (!item.separator && !item.enabled) {
                clicks.push_back(item.id);
            }
        }
        for (const int click : clicks) {
            const std::size_t menus = ops_.Menus().size();
            ops_.QueueMenuChoice(click);
            list_.RightClickOnSelection();
            ASSERT_EQ(ops_.Menus().size(), menus + 1) << "no menu on the right click";
            EXPECT_EQ(ops_.Menus().back().items, c.menu);
            EXPECT_EQ(ops_.Menus().back().owner, &list_.window);
            // The recorded choice stays 0 even when the queued click was a disabled item's id.
            EXPECT_EQ(ops_.Menus().back().chosen, 0);
        }
        EXPECT_EQ(SelectedRowCount(*list_.view), static_cast<int>(c.rows.size()));
    }
    // Nothing happened across all the menus: no box, dialog, print request, removed row or
    // callback.
    EXPECT_TRUE(ops_.Boxes().empty());
    EXPECT_TRUE(ops_.Modals().empty());
    EXPECT_EQ(printer_.OpenRequests(), 0);
    EXPECT_EQ(list_.Ids(), ids_);
    EXPECT_EQ(StoredIds(), ids_);
    EXPECT_EQ(list_.edits + list_.confirmedDeletes, 0);
}

// A right click on the empty part of the list, below its rows, clears the selection as a left
// click there does: the menu offers nothing, not rows that may be scrolled out of sight.
TEST_F(RecordListActionsTest, ARightClickBelowTheRowsClearsTheSelection) {
    list_.SelectRows({1, 3});
    ASSERT_EQ(SelectedRowCount(*list_.view), 2);
    // Borrar is queued, but with the selection cleared it is disabled, so the recorded choice is 0
    // and nothing is deleted.
    ops_.QueueMenuChoice(kMenuBorrar);
    list_.RightClick(QPoint(10, list_.view->viewport()->height() - 5));
    ASSERT_EQ(ops_.Menus().size(), 1u);
    EXPECT_EQ(ops_.Menus().back().items, ExpectedRecordMenu(false, false));
    EXPECT_EQ(ops_.Menus().back().chosen, 0);
    EXPECT_EQ(SelectedRowCount(*list_.view), 0);
    EXPECT_TRUE(ops_.Boxes().empty());
    EXPECT_EQ(StoredIds(), ids_);
}

// Where a row lies in the list's visible part; empty when it is out of sight.
QRect RowBand(const QTableView& view, int row) {
    const QAbstractItemModel& model = *view.model();
    // Joining the first and last cells' rectangles covers the whole row. Intersecting with the
    // viewport leaves an empty rectangle when the row is scrolled out of sight.
    return view.visualRect(model.index(row, 0))
        .united(view.visualRect(model.index(row, model.columnCount() - 1)))
        .intersected(view.viewport()->rect());
}

// From the keyboard the menu opens on the current row, and acts on the selection as after a
// right click: the Menu key, Shift+F10, and the request the window system makes of a menu key
// (the Menu key under X11, Shift+F10 under Windows) all bring it.
TEST_F(RecordListActionsTest, MenuKeysOpenTheMenuAtTheCurrentRow) {
    // Each case asks for the menu one way. It must open on the current row 2 and delete only that
    // row, though the answer No keeps every stay.
    QTableView* view = list_.view;
    const struct {
        const char* way;
        std::function<void()> ask;
    } cases[]{
        {"Menu", [&] { PressKey(view, Qt::Key_Menu); }},
        {"Shift+F10", [&] { QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier); }},
        {"window system",
         [&] {
             // A Keyboard-reason event with zero positions is what the window system sends when a
             // menu key is pressed.
             QContextMenuEvent request(QContextMenuEvent::Keyboard, {}, {});
             QApplication::sendEvent(view, &request);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        // Ctrl+Home then two Downs put the current, selected row back at 2 before every case.
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        PressKey(view, Qt::Key_Down);
        PressKey(view, Qt::Key_Down);
        ASSERT_EQ(view->currentIndex().row(), 2);
        const std::size_t menus = ops_.Menus().size();
        ops_.QueueMenuChoice(kMenuBorrar);
        // Answering No keeps all five rows, so the next case starts from the same list.
        ops_.QueueBoxAnswer(BoxAnswer::No);
        c.ask();
        ASSERT_EQ(ops_.Menus().size(), menus + 1) << "no menu";
        const ScriptedDialogOps::Menu& menu = ops_.Menus().back();
        EXPECT_EQ(menu.items, ExpectedRecordMenu(true, true));
        EXPECT_EQ(menu.owner, &list_.window);
        // The menu's global position, mapped back into the viewport, must fall inside row 2's
        // visible band.
        EXPECT_TRUE(RowBand(*view, 2).contains(view->viewport()->mapFromGlobal(menu.position)))
            << menu.position.x() << "," << menu.position.y();
        // The question counts one row, so the menu acted on the current row alone.
        EXPECT_EQ(ops_.Boxes().back().text, "¿Borrar 1 registro?");
        // After the menu and the box close, the focus is back on the list.
        EXPECT_EQ(QApplication::focusWidget(), view);
    }
    EXPECT_EQ(list_.Ids(), ids_);
}

// From the keyboard the current row is chosen as a right click chooses the row under the
// pointer: outside the selection it becomes the selection, inside it the selection stays.
TEST_F(RecordListActionsTest, TheMenuKeyChoosesTheCurrentRowAsARightClickDoes) {
    // Each case makes a selection and a current row by keys only, then presses the Menu key. The
    // rows counted in the delete question and the selection left behind show which rows the menu
    // chose.
    QTableView* view = list_.view;
    const auto keys =
        [view](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> presses) {
            for (const auto& [key, held] : presses) {
                QTest::keyClick(view, key, held);
            }
        };
    const struct {
        const char* where;
        std::function<void()> move;
        std::vector<int> before;
        std::vector<int> after;
    } cases[]{
        {"in a selection of two",
         [&] {
             // Down selects row 1, then Shift+Down extends the selection to row 2, which becomes
             // current inside the selection.
             keys({{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Down, Qt::ShiftModifier}});
         },
         {1, 2},
         {1, 2}},
        {"outside the selection",
         [&] {
             // Down selects row 1. Each Ctrl+Down then moves the current row without changing the
             // selection, ending on row 3 outside it.
             keys({{Qt::Key_Down, Qt::NoModifier},
                   {Qt::Key_Down, Qt::ControlModifier},
                   {Qt::Key_Down, Qt::ControlModifier}});
         },
         {1},
         {3}},
        {"with nothing selected",
         [&] {
             // Ctrl+Down makes row 1 current. Clearing the selection then drops row 0, which
             // Ctrl+Home had selected.
             keys({{Qt::Key_Down, Qt::ControlModifier}});
             view->selectionModel()->clearSelection();
         },
         {},
         {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // Every case starts from row 0, whatever the previous case left.
        QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
        c.move();
        std::vector<int> selected;
        for (int row = 0; row < list_.model.rowCount(); ++row) {
            if (view->selectionModel()->isRowSelected(row, {})) {
                selected.push_back(row);
            }
        }
        ASSERT_EQ(selected, c.before);
        ops_.QueueMenuChoice(kMenuBorrar);
        ops_.QueueBoxAnswer(BoxAnswer::No);
        PressKey(view, Qt::Key_Menu);
        // The row count in the question tells whether the menu acted on one row or two.
        EXPECT_EQ(ops_.Boxes().back().text, c.after.size() == 1
                                                ? QStringLiteral("¿Borrar 1 registro?")
                                                : QStringLiteral("¿Borrar 2 registros?"));
        EXPECT_EQ(SelectedRowCount(*view), static_cast<int>(c.after.size()));
        // after is never empty in these cases, so front() is always valid.
        EXPECT_EQ(FirstSelectedRow(*view), c.after.front());
    }
    EXPECT_EQ(StoredIds(), ids_);
}

// A current row scrolled out of sight (by the wheel, say) comes back into it, with the menu on
// it; without a current row the menu opens at the list's top left corner and offers nothing.
TEST_F(RecordListActionsTest, TheMenuKeyBringsAScrolledAwayRowBackAndWithoutOneOpensAtTheTop) {
    QTableView* view = list_.view;
    // Shrinking the window to the header plus three rows puts row 4 below the visible part once
    // the list is scrolled back to the top.
    list_.window.resize(700, view->horizontalHeader()->height() + 3 * view->rowHeight(0));
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    for (int row = 1; row <= 4; ++row) {
        PressKey(view, Qt::Key_Down);
    }
    ASSERT_EQ(view->currentIndex().row(), 4);
    view->verticalScrollBar()->setValue(0);
    ASSERT_TRUE(RowBand(*view, 4).isEmpty());
    // The menu is dismissed; only where it opens and what it offers are checked.
    ops_.QueueMenuChoice(0);
    PressKey(view, Qt::Key_Menu);
    ASSERT_EQ(ops_.Menus().size(), 1u);
    EXPECT_FALSE(RowBand(*view, 4).isEmpty());
    EXPECT_TRUE(
        RowBand(*view, 4).contains(view->viewport()->mapFromGlobal(ops_.Menus()[0].position)));
    EXPECT_EQ(ops_.Menus()[0].items, ExpectedRecordMenu(true, true));

    // clear() drops the current index as well as the selection, unlike clearSelection, so
    // Shift+F10 below finds no current row.
    view->selectionModel()->clear();
    ops_.QueueMenuChoice(0);
    QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(ops_.Menus().size(), 2u);
    // With no current row, the menu opens at the viewport's top-left corner in global coordinates.
    EXPECT_EQ(ops_.Menus()[1].position, view->viewport()->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(ops_.Menus()[1].items, ExpectedRecordMenu(false, false));
}

// The first rectangle covers rows 1–3 in columns 0–1, and the second covers rows 2–4 in columns
// 2–6. Rows 2 and 3 lie in both, so the distinct rows are 1 to 4: four rows, the first of which is
// 1.
TEST_F(RecordListActionsTest, SelectedRowsAreCountedOnceWhateverCellsAreSelected) {
    QItemSelectionModel& selection = *list_.view->selectionModel();
    selection.select(QItemSelection(list_.model.index(1, 0), list_.model.index(3, 1)),
                     QItemSelectionModel::Select);
    selection.select(QItemSelection(list_.model.index(2, 2), list_.model.index(4, 6)),
                     QItemSelectionModel::Select);
    EXPECT_EQ(SelectedRowCount(*list_.view), 4);
    EXPECT_EQ(FirstSelectedRow(*list_.view), 1);
}

enum class DeleteWay { Borrar, DeleteKey, ShiftDeleteKey };

class RecordListDeleteTest : public RecordListActionsTest,
                             public ::testing::WithParamInterface<DeleteWay> {
  protected:
    // The caller queues the box answer first. Borrar also queues its own menu choice, while the
    // two key ways go straight to the view.
    void Delete() {
        switch (GetParam()) {
        case DeleteWay::Borrar:
            ops_.QueueMenuChoice(kMenuBorrar);
            list_.RightClickOnSelection();
            break;
        case DeleteWay::DeleteKey:
            PressKey(list_.view, Qt::Key_Delete);
            break;
        case DeleteWay::ShiftDeleteKey:
            QTest::keyClick(list_.view, Qt::Key_Delete, Qt::ShiftModifier);
            break;
        }
    }

    // Boxes()[0] is the test's first box, the confirmation. The ASSERT only ends this helper
    // early, not the calling test.
    void ExpectQuestion(const QString& text) {
        ASSERT_FALSE(ops_.Boxes().empty());
        const auto& box = ops_.Boxes()[0];
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.caption, kDeleteCaption);
        EXPECT_EQ(box.style, BoxStyle::YesNo);
        EXPECT_EQ(box.owner, &list_.window);
    }
};

// Gives each instantiated test a readable suffix such as Borrar or DeleteKey.
std::string WayName(const ::testing::TestParamInfo<DeleteWay>& info) {
    switch (info.param) {
    case DeleteWay::Borrar:
        return "Borrar";
    case DeleteWay::DeleteKey:
        return "DeleteKey";
    case DeleteWay::ShiftDeleteKey:
        return "ShiftDeleteKey";
    }
    return "?";
}

INSTANTIATE_TEST_SUITE_P(Ways, RecordListDeleteTest,
                         ::testing::Values(DeleteWay::Borrar, DeleteWay::DeleteKey,
                                           DeleteWay::ShiftDeleteKey),
                         WayName);

// Deleting positions 0, 2 and 3 leaves positions 1 and 4. The list then has two rows, so row 1 is
// position 4's stay, and the second deletion leaves only position 1.
TEST_P(RecordListDeleteTest, OneConfirmationDeletesEverySelectedStay) {
    list_.SelectRows({0, 2, 3});
    ops_.QueueBoxAnswer(BoxAnswer::Yes);
    Delete();
    EXPECT_EQ(ops_.Boxes().size(), 1u);
    ExpectQuestion("¿Borrar 3 registros?");
    EXPECT_EQ(list_.Ids(), Ids({1, 4}));
    EXPECT_EQ(StoredIds(), Ids({1, 4}));
    // One callback call for the whole batch of three, not one per stay.
    EXPECT_EQ(list_.confirmedDeletes, 1);

    list_.SelectRows({1});
    ops_.QueueBoxAnswer(BoxAnswer::Yes);
    Delete();
    EXPECT_EQ(ops_.Boxes().back().text, "¿Borrar 1 registro?");
    EXPECT_EQ(list_.Ids(), Ids({1}));
    EXPECT_EQ(StoredIds(), Ids({1}));
    EXPECT_EQ(list_.confirmedDeletes, 2);
}

TEST_P(RecordListDeleteTest, NoDeletesNothing) {
    list_.SelectRows({1, 4});
    ops_.QueueBoxAnswer(BoxAnswer::No);
    Delete();
    ExpectQuestion("¿Borrar 2 registros?");
    EXPECT_EQ(list_.Ids(), ids_);
    EXPECT_EQ(StoredIds(), ids_);
    // The selection survives the refusal.
    EXPECT_EQ(SelectedRowCount(*list_.view), 2);
    EXPECT_EQ(list_.confirmedDeletes, 0);
}

TEST_P(RecordListDeleteTest, AStayDeletedElsewhereLeavesTheListWithoutAnErrorBox) {
    // The stay is removed behind the list's back. Its deletion then finds nothing to remove, yet
    // raises no box beyond the confirmation and still drops the row.
    Sql("DELETE FROM base WHERE id=" + ids_[2].toStdString());
    list_.SelectRows({2});
    ops_.QueueBoxAnswer(BoxAnswer::Yes);
    Delete();
    EXPECT_EQ(ops_.Boxes().size(), 1u);
    EXPECT_EQ(list_.Ids(), Ids({0, 1, 3, 4}));
    EXPECT_EQ(StoredIds(), Ids({0, 1, 3, 4}));
}

TEST_P(RecordListDeleteTest, FailedDeletionsAreShownAndTheirRowsStillLeaveTheList) {
    // With the table renamed, every deletion fails, and each selected row gets its own warning
    // after the single confirmation.
    Sql("ALTER TABLE base RENAME TO kept");
    // Rows are selected out of order; both are still removed, leaving positions 0, 2 and 4.
    list_.SelectRows({3, 1});
    ops_.QueueBoxAnswer(BoxAnswer::Yes);
    ops_.QueueBoxAnswer(BoxAnswer::Ok);
    ops_.QueueBoxAnswer(BoxAnswer::Ok);
    Delete();
    ASSERT_EQ(ops_.Boxes().size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(ops_.Boxes()[i].text, "no such table: base");
        // The warnings carry no caption, only the database's error text.
        EXPECT_EQ(ops_.Boxes()[i].caption, "");
        EXPECT_EQ(ops_.Boxes()[i].style, BoxStyle::Warning);
        EXPECT_EQ(ops_.Boxes()[i].owner, &list_.window);
    }
    EXPECT_EQ(list_.Ids(), Ids({0, 2, 4}));
    // The callback still runs once, although no deletion succeeded.
    EXPECT_EQ(list_.confirmedDeletes, 1);
    // Renaming back shows that every stay is still stored.
    Sql("ALTER TABLE kept RENAME TO base");
    EXPECT_EQ(StoredIds(), ids_);
}

// F10 alone belongs to the window's menu bar, other F10 chords to nothing.
TEST_F(RecordListActionsTest, OtherKeysAndDeleteWithoutSelectionDoNothing) {
    // Delete with nothing selected opens no question.
    PressKey(list_.view, Qt::Key_Delete);
    list_.SelectRows({0});
    PressKey(list_.view, Qt::Key_Backspace);
    QTest::keyClick(list_.view, Qt::Key_D, Qt::ControlModifier);
    PressKey(list_.view, Qt::Key_F10);
    QTest::keyClick(list_.view, Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(ops_.Menus().empty());
    EXPECT_TRUE(ops_.Boxes().empty());
    EXPECT_EQ(list_.Ids(), ids_);
    EXPECT_EQ(StoredIds(), ids_);
}

class RecordListPrintTest : public RecordListActionsTest {
  protected:
    // A stay across the change to summer time whose row in the list shows texts of its own
    // (the register is not read for them).
    void SetUp() override {
        RecordListActionsTest::SetUp();
        // The sixth stay becomes row 5 of the list, the row SetUp selects. Its dates cross the
        // change to summer time.
        id_ = QString::number(Store(Stay("A-17", "Zid Vedo", MakeDate(2017, 3, 25),
                                         MakeDate(2017, 3, 28), 4, 1234.5, 123.45, 1357.95)));
        QStringList row = ArrivalsRow(id_);
        // The reference and total cells are replaced, so the receipt shows which values come from
        // the row and which from the register.
        row[1] = "R-row";
        row[6] = "99,99";
        list_.model.Append(row);
        list_.SelectRows({5});
    }

    void Imprimir() {
        // Each call queues its own choice, so calling it twice prints twice.
        ops_.QueueMenuChoice(kMenuImprimir);
        list_.RightClickOnSelection();
    }

    QString id_;
};

TEST_F(RecordListPrintTest, BrutoAndIvaComeFromTheRegisterEverythingElseFromTheRow) {
    Imprimir();
    EXPECT_TRUE(ops_.Boxes().empty());
    // The reference and total are the row's replaced cells, while 1234,50 and 123,45 are read from
    // the register. Three nights follow from 25 to 28 March, across the change to summer time.
    EXPECT_EQ(PrintedReceipt(printer_),
              BuildReceiptTexts({"R-row", "Zid Vedo", "25/03/2017", "28/03/2017", "3", "4",
                                 "1234,50", "123,45", "99,99"}));
    EXPECT_EQ(list_.model.Rows().size(), 6u);
}

TEST_F(RecordListPrintTest, AStayNoLongerStoredPrintsWithoutBrutoAndIva) {
    Sql("DELETE FROM base WHERE id=" + id_.toStdString());
    Imprimir();
    EXPECT_TRUE(ops_.Boxes().empty());
    // Without a stored stay, those two fields stay empty and no box is raised.
    EXPECT_EQ(PrintedReceipt(printer_),
              BuildReceiptTexts(
                  {"R-row", "Zid Vedo", "25/03/2017", "28/03/2017", "3", "4", "", "", "99,99"}));
}

TEST_F(RecordListPrintTest, FailedReadsAreShownAndTheReceiptIsStillPrinted) {
    Sql("DROP TABLE base");
    ops_.QueueBoxAnswer(BoxAnswer::Ok);
    ops_.QueueBoxAnswer(BoxAnswer::Ok);
    Imprimir();
    // Each of the two boxes reports the missing table; both are answered Ok so that printing goes
    // on.
    ASSERT_EQ(ops_.Boxes().size(), 2u);
    for (const auto& box : ops_.Boxes()) {
        EXPECT_EQ(box.text, "no such table: base");
        EXPECT_EQ(box.style, BoxStyle::Warning);
        EXPECT_EQ(box.owner, &list_.window);
    }
    EXPECT_EQ(PrintedReceipt(printer_),
              BuildReceiptTexts(
                  {"R-row", "Zid Vedo", "25/03/2017", "28/03/2017", "3", "4", "", "", "99,99"}));
}

// The list's window has no status bar: each receipt not printed is said in a box of its own.
TEST_F(RecordListPrintTest, WithoutAPrinterEachReceiptNotPrintedIsSaid) {
    printer_.SetNoDefaultPrinter();
    ops_.QueueBoxAnswer(BoxAnswer::Ok);
    ops_.QueueBoxAnswer(BoxAnswer::Ok);
    Imprimir();
    Imprimir();
    // Both attempts ask for the printer, but nothing is printed.
    EXPECT_EQ(printer_.OpenRequests(), 2);
    EXPECT_TRUE(printer_.Printouts().empty());
    ASSERT_EQ(ops_.Boxes().size(), 2u);
    for (const auto& box : ops_.Boxes()) {
        // The message names the stay by the row's reference and name.
        EXPECT_EQ(box.text, "No hay impresora predeterminada: no se imprimió el recibo de la "
                            "estancia R-row (Zid Vedo). Elija «Imprimir» de nuevo cuando haya "
                            "una impresora predeterminada.");
        EXPECT_EQ(box.style, BoxStyle::Warning);
        EXPECT_EQ(box.owner, &list_.window);
    }
}

// Counts calendar days between two dd/MM/yyyy cells. It returns zero on the same day and a
// negative number when departure comes first. 28/02/2016 to 01/03/2016 gives 2 because 2016 has 29
// February. Any text that is not exactly two-digit day and month with a four-digit year, or that
// names no real date such as 30/02, gives no value.
TEST(NightsBetweenCells, CalendarDaysBetweenListDates) {
    const struct {
        const char* arrival;
        const char* departure;
        std::optional<int> nights;
    } cases[]{
        {"25/03/2017", "28/03/2017", 3}, // across the change to summer time
        {"25/03/2017", "27/03/2017", 2},
        {"29/10/2016", "31/10/2016", 2}, // and back
        {"01/07/2016", "08/07/2016", 7},
        {"31/12/2016", "01/01/2017", 1},
        {"28/02/2016", "01/03/2016", 2},
        {"01/07/2016", "01/07/2016", 0},
        {"08/07/2016", "01/07/2016", -7},
        {"//", "01/07/2016", std::nullopt}, // what a stay without dates shows
        {"01/07/2016", "", std::nullopt},
        {"1/7/2016", "08/07/2016", std::nullopt},
        {"30/02/2016", "08/07/2016", std::nullopt},
        {"01-07-2016", "08/07/2016", std::nullopt},
        {"01/07/2016 ", "08/07/2016", std::nullopt},
        {"０1/07/2016", "08/07/2016", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NightsBetweenCells(QString::fromUtf8(c.arrival), QString::fromUtf8(c.departure)),
                  c.nights)
            << c.arrival << " " << c.departure;
    }
}

class RecordListEditTest : public RecordListActionsTest {
  protected:
    // Modificar on the selected row; `script` acts in the editor.
    void Modificar(ScriptedDialogOps::ModalScript script) {
        // Both the menu choice and the editor's script are queued before the right click that
        // starts them.
        ops_.QueueMenuChoice(kMenuModificar);
        ops_.QueueModalScript(std::move(script));
        list_.RightClickOnSelection();
    }
};

// The editor opens on the selected row's stay. The edit callback runs only after the editor
// closes, once for each opening. A saved name change reaches storage.
TEST_F(RecordListEditTest, TheEditorOpensOnTheRowsStayAndTheOwnerRefreshesAfterIt) {
    list_.SelectRows({3});
    Modificar([&](QDialog& editor) {
        EXPECT_EQ(ControlNamed<QLineEdit>(&editor, "idEdit")->text(), ids_[3]);
        // Still 0 while the editor is open, so the refresh comes after the editor closes.
        EXPECT_EQ(list_.edits, 0);
        Click(ControlById<QPushButton>(&editor, kCancelButtonId));
    });
    ASSERT_EQ(ops_.Modals().size(), 1u);
    EXPECT_EQ(ops_.Modals()[0].className, "CModificarDlg");
    EXPECT_EQ(list_.edits, 1);

    Modificar([&](QDialog& editor) {
        auto* name = ControlNamed<QLineEdit>(&editor, "nameEdit");
        name->setFocus();
        ClearText(name);
        TypeText(name, "Dana");
        Click(ControlNamed<QPushButton>(&editor, "saveButton"));
        Click(ControlById<QPushButton>(&editor, kCancelButtonId));
    });
    EXPECT_EQ(list_.edits, 2);
    // The first stored value keeps Dan and the second is now Dana, as set through the name field.
    EXPECT_EQ(Stored(ids_[3].toLongLong()), QStringList({"Dan", "Dana"}));
    EXPECT_TRUE(ops_.Boxes().empty());
}

// Typing into the reference and then cancelling raises a box. Answering Yes closes the editor
// without storing anything, and the list is refreshed all the same.
TEST_F(RecordListEditTest, TheOwnerRefreshesAlsoAfterClosingWithoutSaving) {
    list_.SelectRows({0});
    Modificar([&](QDialog& editor) {
        TypeText(ControlNamed<QLineEdit>(&editor, "referenceEdit"), "X");
        // Queued inside the script before the Cancel click, so the box that click raises finds the
        // answer.
        ops_.QueueBoxAnswer(BoxAnswer::Yes);
        Click(ControlById<QPushButton>(&editor, kCancelButtonId));
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_EQ(list_.edits, 1);
    EXPECT_EQ(Stored(ids_[0].toLongLong()), QStringList({"Ana", "Ana"}));
}

// The summary's list: every receipt value from the row, the register is not read.
TEST_F(StoredStaysTest, SummaryRowsPrintFromTheirCellsOnly) {
    FakePrinter printer;
    // Summary layout with ten columns, holding every value a receipt needs.
    ListWindow summary(10, register_, RecordListLayout::Summary);
    summary.model.Append({"7", "A-17", "Zid Vedo", "01/07/2016", "08/07/2016", "2", "2,00", "28,00",
                          "2,80", "30,80"});
    summary.Show();
    // With the table gone, any read of the register would raise a box; the empty box list shows
    // none was made.
    Sql("DROP TABLE base");
    summary.SelectRows({0});
    ops_.QueueMenuChoice(kMenuImprimir);
    summary.RightClickOnSelection();
    EXPECT_TRUE(ops_.Boxes().empty());
    // The seven nights follow from 1 to 8 July; every other value is taken from the row's cells.
    EXPECT_EQ(PrintedReceipt(printer),
              BuildReceiptTexts({"A-17", "Zid Vedo", "01/07/2016", "08/07/2016", "7", "2", "28,00",
                                 "2,80", "30,80"}));
}

// A stay's exempt persons are not in the list's cells: a receipt printed again reads them.
TEST_F(StoredStaysTest, AReceiptPrintedAgainSaysTheExemptPersons) {
    StayRecord stay = Stay("F-1", "Familia", MakeDate(2016, 7, 1), MakeDate(2016, 7, 8));
    stay.exemptions = {{2, 0, 0, 0}, QStringLiteral("Libro 8")};
    ASSERT_TRUE(register_.Insert(stay, {}));
    FakePrinter printer;
    ListWindow summary(10, register_, RecordListLayout::Summary);
    summary.model.Append(
        {"1", "F-1", "Familia", "01/07/2016", "08/07/2016", "2", "2,50", "12,50", "1,25", "13,75"});
    summary.Show();
    summary.SelectRows({0});
    ops_.QueueMenuChoice(kMenuImprimir);
    summary.RightClickOnSelection();
    EXPECT_TRUE(ops_.Boxes().empty());
    ReceiptFields fields{"F-1", "Familia", "01/07/2016", "08/07/2016", "7",
                         "2",   "12,50",   "1,25",       "13,75"};
    // Beyond the row's values, the receipt gets two lines with the stored exempt count and note.
    fields.exemptLines = {"Exentos: 2 menores de 16 años", "Justificante: Libro 8"};
    EXPECT_EQ(PrintedReceipt(printer), BuildReceiptTexts(fields));
}

TEST_F(StoredStaysTest, ARowWithUnreadableDatesPrintsNoNights) {
    TextRowsModel rows(10);
    rows.Append({"7", "A-17", "Zid", "//", "08/07/2016", "2", "2,00", "28,00", "2,80", "30,80"});
    // The arrival cell // is no readable date, so no nights are printed, while the cell itself is
    // kept as shown.
    EXPECT_EQ(SummaryReceipt(rows, 0).days, "");
    EXPECT_EQ(SummaryReceipt(rows, 0).arrival, "//");
}

} // namespace
