/*
 * Tests the arrivals list model and its column-width rule. Columns appear only once InsertColumns
 * runs, and a repeated call adds none. Rows are padded or cut to the seven columns, removals are
 * range-checked through the standard item-model calls, and a row's record id is kept in its own
 * role instead of being read from its text.
 */
#include "ui/mainwindow/ArrivalsModel.h"
#include "ui/mainwindow/ArrivalsRowFiller.h"
#include "ui/records/RecordIdRole.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <array>

namespace {

// Collects the display text of every cell of one row, in column order.
QStringList Row(const ArrivalsModel& model, int row) {
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column) {
        cells << model.index(row, column).data().toString();
    }
    return cells;
}

// Width is divided into a unit of clientWidth / 16.5, rounded down before it is multiplied, and
// the columns take 1, 2, 4, 3, 3, 1 and 2 units. Worked numbers: 634 gives a unit of 38; 626 gives
// 37, because 626/16.5 is just under 38; 16 gives 0.
TEST(ArrivalsColumnWidths, SixteenAndAHalfUnitsOfTheClientWidth) {
    const struct {
        int clientWidth;
        std::array<int, 7> widths;
    } cases[]{
        {634, {38, 76, 152, 114, 114, 38, 76}},
        {627, {38, 76, 152, 114, 114, 38, 76}}, // 38.0 exactly
        {626, {37, 74, 148, 111, 111, 37, 74}},
        {16, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArrivalsColumnWidths(c.clientWidth), c.widths) << c.clientWidth;
    }
}

TEST(ArrivalsModel, HasNoColumnsUntilTheyAreInserted) {
    ArrivalsModel model;
    EXPECT_EQ(model.columnCount(), 0);
    model.InsertColumns();
    // A second call leaves the count at seven.
    model.InsertColumns();
    ASSERT_EQ(model.columnCount(), 7);
    EXPECT_EQ(model.headerData(6, Qt::Horizontal).toString(), "total");
}

TEST(ArrivalsModel, RowsCanBeRemovedOneByOneAsTheListActionsDo) {
    ArrivalsModel model;
    model.InsertColumns();
    model.AppendRow({"1", "A-1", "Ana"});
    // A row with three cells is padded with empty cells, and a row with eight loses its eighth
    // cell.
    model.AppendRow({"2", "B-2", "Bea", "05/07/2016", "06/07/2016", "1", "2,20", "extra"});
    model.AppendRow({"3", "C-3", "Carla"});
    EXPECT_EQ(Row(model, 0), QStringList({"1", "A-1", "Ana", "", "", "", ""}));
    EXPECT_EQ(Row(model, 1).size(), 7);

    // Counts rowsRemoved so the test can check that views hear of each removal exactly once.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    EXPECT_TRUE(model.removeRow(1));
    EXPECT_EQ(removed.count(), 1);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(Row(model, 1).at(0), "3");
    // Ranges that start or end outside the rows are refused and change nothing.
    EXPECT_FALSE(model.removeRow(2));
    EXPECT_FALSE(model.removeRows(1, 2));
    EXPECT_FALSE(model.removeRows(-1, 1));
    EXPECT_EQ(model.rowCount(), 2);

    // Rows are cleared but the columns stay.
    model.RemoveAllRows();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 7);
}

TEST(ArrivalsModel, ARowGivesTheRecordIdItWasAppendedWith) {
    ArrivalsModel model;
    model.InsertColumns();
    // The second argument is the record id. The row appended without one reports no id.
    model.AppendRow({"7", "A-7"}, 7);
    model.AppendRow({"8", "B-8"});
    EXPECT_EQ(RowRecordId(model, 0), 7);
    // The id can be read from any column through kRecordIdRole, here from the last one.
    EXPECT_EQ(model.index(0, 6).data(kRecordIdRole).toLongLong(), 7);
    // The displayed text is never read back as an id.
    EXPECT_FALSE(RowRecordId(model, 1));
}

} // namespace
