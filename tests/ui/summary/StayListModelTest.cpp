/*
 * Checks StayListModel, the table model of the summary list, by filling it from SQL statements run
 * on five stored stays and reading back its cells, headings, row order, resets, removals and
 * record ids. Every fill goes through Refill, which mirrors how the register fills a summary. A
 * fatal QAbstractItemModelTester watches each change the model makes.
 */
#include "ui/summary/StayListModel.h"

#include "register/file/RegisterStatements.h"
#include "tests/ui/support/StoredStays.h"
#include "ui/records/RecordIdRole.h"
#include "ui/records/RecordListActions.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

class StayListModelTest : public StoredStaysTest {
  protected:
    void SetUp() override {
        StoredStaysTest::SetUp();
        // Stays i = 0..4 get refs R-0..R-4 and arrive from 5 July down to 1 July, so later-stored
        // stays, with higher ids, arrive earlier; all leave on 9 July.
        for (int i = 0; i < 5; ++i) {
            Store(Stay(QStringLiteral("R-%1").arg(i), QStringLiteral("N%1").arg(i),
                       MakeDate(2016, 7, static_cast<unsigned>(5 - i)), MakeDate(2016, 7, 9)));
        }
    }

    // The order a refill leaves the rows in.
    enum class RowOrder { AsDelivered, ById };

    // Fills the model with the rows of a statement of the test's own, as the register fills a
    // summary: the rows delivered before a failure stay, and after an indexed read they are put
    // in id order.
    bool Refill(const Statement& statement, const FailureReporter& report = {},
                RowOrder order = RowOrder::AsDelivered) {
        StayList stays;
        // Reset runs whatever Execute returned, so a failed read still replaces the rows with
        // those delivered before the failure; the result is only passed back.
        const bool done = db_.Execute(statement, stays.Filler(), report);
        if (order == RowOrder::ById) {
            stays.SortById();
        }
        model_.Reset(std::move(stays));
        return done;
    }

    QStringList Ids() const {
        QStringList ids;
        for (int row = 0; row < model_.rowCount(); ++row) {
            ids << CellText(model_, row, 0);
        }
        return ids;
    }

    StayListModel model_;
    // Declared after model_, so it is built once the model exists and destroyed before it; Fatal
    // mode stops the test at the first inconsistency.
    QAbstractItemModelTester tester_{&model_,
                                     QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(StayListModelTest, ShowsTheCellsAndHeadingsOfTheSummaryList) {
    ASSERT_TRUE(Refill(SelectAllStays()));
    EXPECT_EQ(model_.rowCount(), 5);
    // The stored values, then the stay's exempt persons.
    EXPECT_EQ(model_.columnCount(), 11);
    QStringList row;
    QStringList headings;
    for (int column = 0; column < 11; ++column) {
        row << CellText(model_, 1, column);
        headings << model_.headerData(column, Qt::Horizontal).toString();
    }
    EXPECT_EQ(row, QStringList({"2", "R-1", "N1", "04/07/2016", "09/07/2016", "2", "2,50", "12,50",
                                "1,25", "13,75", "0"}));
    EXPECT_EQ(headings, QStringList({"id", "ref", "nombre", "llegada", "salida", "pax", "precio",
                                     "bruto", "iva", "total", "Exentos"}));
    // Cells give no edit or decoration data, only their text.
    EXPECT_FALSE(model_.index(1, 1).data(Qt::EditRole).isValid());
    EXPECT_FALSE(model_.index(1, 1).data(Qt::DecorationRole).isValid());
}

TEST_F(StayListModelTest, ARefillResetsTheModelAndCanPutTheRowsInIdOrder) {
    QSignalSpy resets(&model_, &QAbstractItemModel::modelReset);
    const Statement byArrival{"SELECT id,ref,nombre,llegada,salida,pax,precio,bruto,iva,total "
                              "FROM base ORDER BY llegada",
                              {}};
    ASSERT_TRUE(Refill(byArrival));
    // Ordered by arrival, the last-stored stay comes first: id 5 arrived on 1 July, id 1 on 5
    // July.
    EXPECT_EQ(Ids(), QStringList({"5", "4", "3", "2", "1"}));
    ASSERT_TRUE(Refill(byArrival, {}, RowOrder::ById));
    EXPECT_EQ(Ids(), QStringList({"1", "2", "3", "4", "5"}));
    // Row 0 after sorting is id 1 with its own arrival, 5 July, so whole rows move, not just ids.
    EXPECT_EQ(CellText(model_, 0, 3), "05/07/2016");
    EXPECT_EQ(resets.count(), 2);
}

TEST_F(StayListModelTest, AFailedRefillKeepsTheRowsDeliveredBeforeTheFailure) {
    ASSERT_TRUE(Refill(SelectAllStays()));
    // abs() of the smallest integer overflows when the third row is reached.
    QString failure;
    EXPECT_FALSE(
        Refill({"SELECT id,ref,nombre,llegada,salida,pax,precio,bruto,iva,total FROM base WHERE "
                "CASE WHEN id < 3 THEN 1 ELSE abs(-9223372036854775807 - 1) END",
                {}},
               [&failure](const QString& message) { failure = message; }));
    EXPECT_EQ(failure, "integer overflow");
    // Only ids 1 and 2 passed the WHERE before id 3 overflowed; the five rows of the first refill
    // are gone.
    EXPECT_EQ(Ids(), QStringList({"1", "2"}));
}

TEST_F(StayListModelTest, RowsAreRemovedAndOutOfRangeRemovalsRefused) {
    ASSERT_TRUE(Refill(SelectAllStays()));
    EXPECT_TRUE(model_.removeRows(1, 2));
    EXPECT_EQ(Ids(), QStringList({"1", "4", "5"}));
    EXPECT_TRUE(model_.removeRow(2));
    EXPECT_EQ(Ids(), QStringList({"1", "4"}));
    // With two rows left, rows 1..2 run past the end; a negative start and a zero count are
    // refused too.
    EXPECT_FALSE(model_.removeRows(1, 2));
    EXPECT_FALSE(model_.removeRows(-1, 1));
    EXPECT_FALSE(model_.removeRows(0, 0));
    EXPECT_EQ(Ids(), QStringList({"1", "4"}));
    // Row 1 is id 4, stored with i = 3, so its name is N3.
    EXPECT_EQ(CellText(model_, 1, 2), "N3");
}

TEST_F(StayListModelTest, EveryCellOfARowGivesTheStaysRecordId) {
    ASSERT_TRUE(Refill(SelectAllStays()));
    ASSERT_TRUE(model_.removeRow(0));
    for (int row = 0; row < model_.rowCount(); ++row) {
        for (const int column : {0, 9}) {
            // After row 0 (id 1) goes, row r holds id r + 2, given in every column, here the first
            // and the last stored value.
            EXPECT_EQ(model_.index(row, column).data(kRecordIdRole).toLongLong(), row + 2);
        }
        EXPECT_EQ(RowRecordId(model_, row), row + 2);
    }
}

} // namespace
