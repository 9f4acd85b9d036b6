/*
 * Tests how StayList puts its rows in id order. Stays inserted with arrival days 5, 3, 9 and 1 get
 * ids 1 to 4 in that order, so arrival order and id order differ. SortById and
 * SortNearlyOrderedById must move whole rows, keeping each id with its reference and arrival.
 * InIdOrder reports whether the rows now held are ascending by id.
 */
#include "register/StayList.h"
#include "tests/register/file/RegisterTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const std::string kColumns = "SELECT id,ref,nombre,llegada,salida,pax,precio,bruto,iva,total";

class StayListOrderTest : public RegisterFileTest {
  protected:
    void SetUp() override {
        RegisterFileTest::SetUp();
        // The person count equals the day, and ids follow this insertion order, as the expected
        // rows show.
        for (const int day : {5, 3, 9, 1}) {
            Insert(u"R%1"_s.arg(day), u"N%1"_s.arg(day),
                   MakeDate(2016, 7, static_cast<unsigned>(day)), day);
        }
    }

    StayList Filled(const std::string& sql) {
        StayList stays;
        // The statement has no parameters; Filler supplies the row callback that appends each row
        // to the list.
        EXPECT_TRUE(db_.Execute({sql, {}}, stays.Filler()));
        return stays;
    }

    // Each row's id, reference and arrival, which must travel together.
    static QStringList Rows(const StayList& stays) {
        QStringList rows;
        for (std::size_t row = 0; row < stays.RowCount(); ++row) {
            rows << stays.CellText(row, StayList::Id) + " " + stays.CellText(row, StayList::Ref) +
                        " " + stays.CellText(row, StayList::Llegada);
        }
        return rows;
    }
};

TEST_F(StayListOrderTest, RowsInArrivalOrderArePutInIdOrder) {
    StayList stays = Filled(kColumns + " FROM base ORDER BY llegada");
    // Arrival order 1, 3, 5, 9 yields ids 4, 2, 1, 3.
    EXPECT_FALSE(stays.InIdOrder());
    stays.SortById();
    EXPECT_TRUE(stays.InIdOrder());
    EXPECT_EQ(Rows(stays), QStringList({"1 R5 05/07/2016", "2 R3 03/07/2016", "3 R9 09/07/2016",
                                        "4 R1 01/07/2016"}));
    // Removing keeps the order; a refill starts anew.
    stays.RemoveRow(1);
    EXPECT_EQ(Rows(stays), QStringList({"1 R5 05/07/2016", "3 R9 09/07/2016", "4 R1 01/07/2016"}));
    stays.Clear();
    db_.Execute({kColumns + " FROM base", {}}, stays.Filler());
    EXPECT_TRUE(stays.InIdOrder());
}

// A server's table read straight through: rows mostly in id order, a few far from their place.
TEST_F(StayListOrderTest, RowsNearlyInIdOrderArePutInIdOrderWithTheirValues) {
    const std::vector<std::vector<int>> orders{
        {1, 2, 3, 4},
        {2, 1},
        {1, 2, 5, 3, 4, 6},
        {9, 1, 2, 3},
        {2, 3, 4, 1},
        {1, 3, 2, 5, 4, 7, 6},
        {5, 4, 3, 2, 1},
        {4, 1, 5, 2, 6, 3},
        {10, 20, 30, 15, 40, 35, 50, 5},
        {7},
    };
    for (const std::vector<int>& order : orders) {
        std::string sql;
        for (const int id : order) {
            // Constant SELECTs joined by UNION ALL deliver rows in exactly the listed order, with
            // columns in the order kColumns names. Each reference carries its own id, so a row
            // split from its id would show.
            sql += (sql.empty() ? "SELECT " : " UNION ALL SELECT ") + std::to_string(id) + ",'R" +
                   std::to_string(id) + "','N','2016-07-01','2016-07-02',1,2.0,1.0,0.1,1.1";
        }
        StayList stays = Filled(sql);
        // The orders cover sorted input, a swap, one row far ahead, one far behind, full reversal,
        // interleaving, gaps in the ids and a single row.
        stays.SortNearlyOrderedById();
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        QStringList expected;
        for (const int id : sorted) {
            expected << u"%1 R%1 01/07/2016"_s.arg(id);
        }
        EXPECT_EQ(Rows(stays), expected);
        EXPECT_TRUE(stays.InIdOrder());
    }
}

// Ids 'B' and 'A' are text, so they cannot be compared as numbers.
TEST_F(StayListOrderTest, IdsThatAreNoNumbersGoLastInTheOrderTheyCame) {
    // As a table of another shape could hold them.
    const auto row = [](const char* id, const char* ref, const char* day) {
        return std::string("SELECT ") + id + ",'" + ref + "','N','2016-07-" + day +
               "','2016-07-10',1,2.0,1.0,0.1,1.1";
    };
    StayList stays =
        Filled(row("3", "R9", "09") + " UNION ALL " + row("'B'", "R3", "03") + " UNION ALL " +
               row("1", "R5", "05") + " UNION ALL " + row("'A'", "R1", "01"));
    ASSERT_EQ(Rows(stays), QStringList({"3 R9 09/07/2016", "B R3 03/07/2016", "1 R5 05/07/2016",
                                        "A R1 01/07/2016"}));
    stays.SortById();
    // Numeric ids come first in ascending order, and the text ids follow in their arrival order, B
    // before A.
    EXPECT_EQ(Rows(stays), QStringList({"1 R5 05/07/2016", "3 R9 09/07/2016", "B R3 03/07/2016",
                                        "A R1 01/07/2016"}));
    // With ids that are not numbers the list is never in id order, even right after sorting.
    EXPECT_FALSE(stays.InIdOrder());
}

} // namespace
