/*
 * Checks the arrival index on table base and the choice between reading a date range through it or
 * scanning the table. PrepareArrivalIndex must run before ChooseRangeAccess can answer Planned.
 * Without the index, or on a table lacking the right shape, the answer is TableScan. The fixture's
 * arrivals run opposite to the ids, so index order differs visibly from id order. PlanOf shows
 * SQLite's chosen plan for a statement, and the last test checks that both access ways select the
 * same rows and totals.
 */
#include "register/file/ArrivalIndex.h"
#include "register/file/RegisterStatements.h"
#include "tests/register/file/RegisterTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Day 0 of the fixture and the date most cases measure from.
const CalendarDate kJuly1 = MakeDate(2016, 7, 1);

// SQLite's plan for a statement, one line per step ("SCAN base", "SEARCH base USING ...").
QStringList PlanOf(RegisterDatabase& db, const Statement& statement) {
    // Only the SQL text is prefixed; the copy keeps the rest of the statement, so it runs the same
    // way.
    Statement explained = statement;
    explained.sql = "EXPLAIN QUERY PLAN " + explained.sql;
    QStringList steps;
    // Column 3 of an EXPLAIN QUERY PLAN row is its detail text.
    db.Execute(explained, [&](const RegisterRow& row) { steps << row.text(3); });
    return steps;
}

// 64 stays, one a day from 1 July 2016, each later id arriving a day earlier: through the
// index a range comes in the opposite order of the ids.
class ArrivalIndexTest : public RegisterFileTest {
  protected:
    void SetUp() override {
        RegisterFileTest::SetUp();
        // Counting down gives id 1 day 63 and id 64 day 0, July 1. Odd days are Ana and even days
        // Bo, with pax cycling 1, 2, 3.
        for (int day = 63; day >= 0; --day) {
            Insert(u"R"_s, day % 2 ? u"Ana"_s : u"Bo"_s, AddDays(kJuly1, day), 1 + day % 3);
        }
    }
};

TEST_F(ArrivalIndexTest, TheIndexIsMadeOnceAndServesTodaysArrivals) {
    // IF NOT EXISTS makes a repeated PrepareArrivalIndex harmless. sqlite_master stores the
    // statement without that clause.
    EXPECT_EQ(CreateArrivalIndex().sql, "CREATE INDEX IF NOT EXISTS base_llegada ON base(llegada)");
    PrepareArrivalIndex(db_);
    // The second call must leave a single index.
    PrepareArrivalIndex(db_);
    EXPECT_EQ(RawRows("datos.nxd", "SELECT name, sql FROM sqlite_master WHERE type='index'"),
              (std::vector<std::vector<std::string>>{
                  {"base_llegada", "CREATE INDEX base_llegada ON base(llegada)"}}));
    EXPECT_EQ(PlanOf(db_, SelectArrivalsOn(kJuly1)),
              QStringList({"SEARCH base USING INDEX base_llegada (llegada=?)"}));
    // One day's arrivals still come in ascending id.
    Insert(u"R"_s, u"Cai"_s, kJuly1);
    // Dan arrives on July 2, so id 66 is left out of July 1.
    Insert(u"R"_s, u"Dan"_s, AddDays(kJuly1, 1));
    Insert(u"R"_s, u"Eva"_s, kJuly1);
    QStringList ids;
    for (const QStringList& row : Rows(SelectArrivalsOn(kJuly1))) {
        ids << row[0];
    }
    // Id 64 comes from the fixture, 65 is Cai and 67 is Eva.
    EXPECT_EQ(ids, QStringList({"64", "65", "67"}));
}

TEST_F(ArrivalIndexTest, AShortRangeGoesThroughTheIndexALongOneReadsTheTable) {
    // Without the index every range reads the table.
    EXPECT_EQ(ChooseRangeAccess(db_, kJuly1, kJuly1), RangeAccess::TableScan);
    PrepareArrivalIndex(db_);
    // Up to four days, four of the 64 stays, go Planned, and five days go TableScan. Ranges past
    // the last arrival or reversed select no stays and also go Planned.
    const struct {
        int firstDay;
        int lastDay;
        RangeAccess access;
    } cases[]{
        {0, 3, RangeAccess::Planned}, // four stays: a sixteenth of 64
        {10, 13, RangeAccess::Planned},  {0, 4, RangeAccess::TableScan},
        {0, 63, RangeAccess::TableScan}, {-100, 1000, RangeAccess::TableScan},
        {70, 80, RangeAccess::Planned}, // none
        {5, 2, RangeAccess::Planned},   // "Desde" after "Hasta"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.firstDay << " to " << c.lastDay);
        const CalendarDate from = AddDays(kJuly1, c.firstDay);
        const CalendarDate to = AddDays(kJuly1, c.lastDay);
        EXPECT_EQ(ChooseRangeAccess(db_, from, to), c.access);
    }
    // The Planned statement bounds llegada on both sides inside the index; the TableScan one with
    // name "a" reads every row.
    EXPECT_EQ(PlanOf(db_, SelectStaysBetween(kJuly1, kJuly1, u"", RangeAccess::Planned)),
              QStringList({"SEARCH base USING INDEX base_llegada (llegada>? AND llegada<?)"}));
    EXPECT_EQ(PlanOf(db_, SelectTotalsBetween(kJuly1, kJuly1, u"a", RangeAccess::TableScan)),
              QStringList({"SCAN base"}));
}

TEST_F(ArrivalIndexTest, BothWaysSelectTheSameRowsAndTotals) {
    PrepareArrivalIndex(db_);
    // Each pair gives a span of days from July 3 and a name filter; "" filters nothing.
    for (const auto& [days, name] : {std::pair(3, u""_s), std::pair(20, u"an"_s),
                                     std::pair(63, u""_s), std::pair(0, u"bo"_s)}) {
        SCOPED_TRACE(days);
        const CalendarDate from = AddDays(kJuly1, 2);
        const CalendarDate to = AddDays(from, days);
        std::vector<QStringList> planned =
            Rows(SelectStaysBetween(from, to, name, RangeAccess::Planned));
        const std::vector<QStringList> scanned =
            Rows(SelectStaysBetween(from, to, name, RangeAccess::TableScan));
        // The scan yields rows in id order, while the index yields arrival order, here the
        // reverse. Only planned is sorted before the comparison.
        EXPECT_TRUE(std::is_sorted(scanned.begin(), scanned.end(), [](auto& a, auto& b) {
            return a[0].toLongLong() < b[0].toLongLong();
        }));
        std::sort(planned.begin(), planned.end(),
                  [](auto& a, auto& b) { return a[0].toLongLong() < b[0].toLongLong(); });
        EXPECT_EQ(planned, scanned);
        // Guards against the comparison passing on two empty results.
        EXPECT_FALSE(scanned.empty());
        EXPECT_EQ(Rows(SelectTotalsBetween(from, to, name, RangeAccess::Planned)),
                  Rows(SelectTotalsBetween(from, to, name, RangeAccess::TableScan)));
    }
}

// A fresh directory without the fixture, so base can be missing or of another shape.
TEST(ArrivalIndexOnOtherTables, AnUnsuitableTableIsReadWithoutIndexAndNothingIsReported) {
    ScopedTestDirectory directory;
    RegisterDatabase db;
    ASSERT_TRUE(db.Open("datos.nxd"));
    // No table at all, then a table of another shape.
    PrepareArrivalIndex(db);
    EXPECT_EQ(ChooseRangeAccess(db, kJuly1, kJuly1), RangeAccess::TableScan);
    // This base has no llegada, so PrepareArrivalIndex makes no index, which the index query at
    // 333 confirms.
    ASSERT_TRUE(db.Execute({"CREATE TABLE base (id INTEGER PRIMARY KEY, nombre TEXT)", {}}));
    ASSERT_TRUE(db.Execute({"INSERT INTO base (nombre) VALUES ('Ana')", {}}));
    PrepareArrivalIndex(db);
    EXPECT_EQ(ChooseRangeAccess(db, kJuly1, kJuly1), RangeAccess::TableScan);
    EXPECT_TRUE(RawRows("datos.nxd", "SELECT name FROM sqlite_master WHERE type='index'").empty());
    // An empty register of the right shape.
    ASSERT_TRUE(db.Execute({"DROP TABLE base", {}}));
    // Even with the right shape, an empty table is still read by scan.
    ASSERT_TRUE(db.Execute(CreateBaseTable()));
    PrepareArrivalIndex(db);
    EXPECT_EQ(ChooseRangeAccess(db, kJuly1, kJuly1), RangeAccess::TableScan);
}

} // namespace
