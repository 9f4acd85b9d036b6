/*
 * Tests that StayList shows each stored row as the summary's column rules define. Dates go through
 * DisplayDate, money columns through DisplayAmount, and the rest as the register's text. Each test
 * fills a StayList, then runs the same statement again to build the expected cells with
 * SummaryCells, and compares every cell. The cases cover unusual stored values, many distinct
 * values, removed rows, a refill with a selection, and the column headings.
 */
#include "register/StayList.h"
#include "register/DisplayConversions.h"
#include "register/file/RegisterStatements.h"
#include "tests/register/file/RegisterTestSupport.h"
#include "tests/support/MoneyValues.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The cells of a row as the summary list's column table defines them, from the texts the
// register delivers.
QStringList SummaryCells(const RegisterRow& row) {
    QStringList cells;
    for (int column = 0; column < StayList::kColumnCount; ++column) {
        // The same register text StayList receives, so both sides convert identical input.
        const QString text = row.text(column);
        switch (column) {
        case StayList::Llegada:
        case StayList::Salida:
            cells.append(DisplayDate(text));
            break;
        case StayList::Precio:
        case StayList::Bruto:
        case StayList::Iva:
        case StayList::Total:
            cells.append(DisplayAmount(text));
            break;
        default:
            cells.append(text);
        }
    }
    return cells;
}

class StayListTest : public RegisterSqlTest {
  protected:
    void Fill(StayList& stays, std::vector<QStringList>& expected,
              const Statement& statement = SelectAllStays()) {
        // A connection of its own on the test's "datos.nxd": both runs of the statement see the
        // same rows in the same order.
        RegisterDatabase db;
        ASSERT_TRUE(db.Open("datos.nxd"));
        ASSERT_TRUE(db.Execute(statement, stays.Filler()));
        ASSERT_TRUE(db.Execute(statement, [&expected](const RegisterRow& row) {
            expected.push_back(SummaryCells(row));
        }));
    }

    static QStringList Cells(const StayList& stays, std::size_t row) {
        QStringList cells;
        for (int column = 0; column < StayList::kColumnCount; ++column) {
            cells.append(stays.CellText(row, column));
        }
        return cells;
    }

    static void ExpectCells(const StayList& stays, const std::vector<QStringList>& expected) {
        // A count mismatch stops here, before any row index could run past the list.
        ASSERT_EQ(stays.RowCount(), expected.size());
        for (std::size_t row = 0; row < expected.size(); ++row) {
            EXPECT_EQ(Cells(stays, row), expected[row]) << "row " << row;
        }
    }
};

TEST_F(StayListTest, EveryStoredValueShowsAsTheSummaryShowsIt) {
    StoreStay(WorkedExample());
    // The second stay holds characters outside Windows-1252, three digits of persons and a price
    // of 0.5.
    StoreStay({.ref = u"€ Œ"_s,
               .nombre = u"Łukasz 王芳 👍🏽"_s,
               .llegada = MakeDate(2016, 7, 1),
               .salida = MakeDate(2016, 12, 28),
               .pax = 999,
               .precio = 0.5f,
               .bruto = Euros(39835.13),
               .iva = Euros(3983.51),
               .total = Euros(43818.64)});
    // Row 3 holds impossible dates, zero persons and amounts of no exact cents. As the cells below
    // show, they pass through the conversions by their text, so 1e15 shows as "1,0e+15".
    InsertRow("'O''Brien','','2016-02-30','9999-99-99',0,0.125,1e15,-0.5,28.0");
    InsertRow("NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL");
    // A newline in a reference, a blob name, an unpadded date, an integer date, text persons and
    // amounts with more than two decimals.
    InsertRow("'a\nb',X'5065F161','2016-7-1',20160705,'dos','12.5x',0.1,1234567.891,3e-7");
    InsertRow("'','','2016-07-01 ','2016/07/05',9999999999,2.5,'',X'41',-0.0");
    InsertRow("'t',CAST(X'410042' AS TEXT),x'323031362d30372d3031',-1,-2147483648,1.0,2.0,3.0,"
              "4.0");
    // Names longer than a byte can count, beside amounts of no exact cents and a value kept as
    // text.
    InsertRow("'" + std::string(300, 'r') + "','" + std::string(200, 'n') +
              "','2016-07-01','2016-07-02',1,21474836.48,'x',1e300,2.675");
    StayList stays;
    std::vector<QStringList> expected;
    Fill(stays, expected);
    ExpectCells(stays, expected);
    // Some cells spelled out, so the reference above is not the only judge.
    EXPECT_EQ(Cells(stays, 0), (QStringList{"1", "A-12", "Peña", "01/07/2016", "05/07/2016", "2",
                                            "2,00", "16,00", "1,60", "17,60"}));
    EXPECT_EQ(Cells(stays, 2), (QStringList{"3", "O'Brien", "", "30/02/2016", "99/99/9999", "0",
                                            "0,125", "1,0e+15", "-0,50", "28,00"}));
    // A NULL gives empty text, so date cells read "//" and all other cells are empty; the id still
    // shows as 4.
    EXPECT_EQ(Cells(stays, 3), (QStringList{"4", "", "", "//", "//", "", "", "", "", ""}));
}

// Replaces base with a TEXT id column, so ids "A7" and NULL reach the list as texts rather than
// integers.
TEST_F(StayListTest, AnIdThatIsNoIntegerShowsAsStored) {
    Sql("DROP TABLE base");
    Sql("CREATE TABLE base (id TEXT,ref,nombre,llegada,salida,pax,precio,bruto,iva,total)");
    Sql("INSERT INTO base VALUES ('A7','r','n','2016-07-01','2016-07-02',1,2.0,2,0.2,'2.2')");
    Sql("INSERT INTO base VALUES (NULL,1.5,2,'2016-07-01','2016-07-02',1.0,2,2,0.2,2.25)");
    StayList stays;
    std::vector<QStringList> expected;
    Fill(stays, expected);
    ExpectCells(stays, expected);
    // The integer 2 in bruto shows as "2", since an amount without a point is left unchanged,
    // while the text '2.2' in total shows as "2,20".
    EXPECT_EQ(Cells(stays, 0), (QStringList{"A7", "r", "n", "01/07/2016", "02/07/2016", "1", "2,00",
                                            "2", "0,20", "2,20"}));
}

TEST_F(StayListTest, ManyDifferentAmountsAndDatesEachShowTheirOwnText) {
    // More distinct amounts and dates than the list remembers texts for.
    Sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
        "INSERT INTO base (ref,nombre,llegada,salida,pax,precio,bruto,iva,total) "
        "SELECT 'r' || i, 'n' || i, date('2016-07-01', '+' || (i % 7000) || ' days'), "
        "date('2016-07-01', '+' || (i * 7 % 9000) || ' days'), i % 13, i / 8.0, i / 100.0, "
        "i * 0.01 + 0.001, i * 1.1 FROM n");
    StayList stays;
    std::vector<QStringList> expected;
    Fill(stays, expected);
    ExpectCells(stays, expected);
    // Twice, in another order, so texts made for other rows are not taken for these.
    for (std::size_t row = expected.size(); row-- > 0;) {
        ASSERT_EQ(Cells(stays, row), expected[row]) << "row " << row;
    }
}

TEST_F(StayListTest, RemovedRowsLeaveTheOthersIntact) {
    for (int i = 0; i < 6; ++i) {
        // Even rows hold malformed values (departure 'odd', NULL gross, text VAT) and odd rows
        // well-formed ones, so removals mix both kinds.
        InsertRow(i % 2 == 0 ? "'r','Peña','2016-07-01','odd',1,2.0,NULL,'x',4.0"
                             : "'r','Ana','2016-07-02','2016-07-03',2,2.0,3.0,0.3,3.3");
    }
    StayList stays;
    std::vector<QStringList> expected;
    Fill(stays, expected);
    // These indices refer to the list as filled and arrive unordered, with 3 twice. Removing 0, 3
    // and 5 leaves filled rows 1, 2 and 4, and RemoveRow(1) then drops row 2, leaving 1 and 4.
    const std::size_t removed[] = {5, 0, 3, 3};
    stays.RemoveRows(removed);
    stays.RemoveRow(1); // the row that was third
    ExpectCells(stays, {expected[1], expected[4]});

    // Cleared and filled again with a selection.
    stays.Clear();
    std::vector<QStringList> selected;
    Fill(stays, selected, SelectStaysBetween(MakeDate(2016, 7, 2), MakeDate(2016, 7, 2), u"an"));
    // The assert pins how many rows this selection returns before their cells are compared.
    ASSERT_EQ(selected.size(), 3u);
    ExpectCells(stays, selected);
}

TEST(StayListHeadings, AreTheSummaryColumnsHeadings) {
    QStringList headings;
    for (int column = 0; column < StayList::kColumnCount; ++column) {
        // Each heading is the lower-case name of the matching column of base, in the column order
        // of the summary.
        headings.append(StayList::ColumnHeading(column).toString());
    }
    EXPECT_EQ(headings.join(u" | "_s),
              "id | ref | nombre | llegada | salida | pax | precio | bruto | iva | total");
}

} // namespace
