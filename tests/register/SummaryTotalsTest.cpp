/*
 * Checks the text SummaryTotalsFiller gives the five summary fields after a totals statement runs:
 * the row count, the sum of persons, and three amounts written with a dot between thousands, a
 * decimal comma and a euro sign. Totals opens datos.nxd anew for each check, runs one statement
 * through the filler and returns the fields in display order. Rows added with InsertRow between
 * checks change what the next check reads.
 */
#include "register/SummaryTotals.h"
#include "register/file/RegisterStatements.h"
#include "tests/register/file/RegisterTestSupport.h"

namespace {

class SummaryTotalsTest : public RegisterSqlTest {
  protected:
    // A fresh RegisterDatabase per call means each check sees every row inserted so far.
    QStringList Totals(const Statement& statement) {
        RegisterDatabase db;
        EXPECT_TRUE(db.Open("datos.nxd"));
        SummaryTotals totals;
        EXPECT_TRUE(db.Execute(statement, SummaryTotalsFiller(totals)));
        return {totals.registros, totals.personas, totals.bruto, totals.iva, totals.total};
    }
};

TEST_F(SummaryTotalsTest, ShowTheFieldsAsTheSummaryDoes) {
    Sql("SELECT 1"); // an empty register
    EXPECT_EQ(Totals(SelectTotals()), (QStringList{"0", "", "0,00 €", "0,00 €", "0,00 €"}));

    // Worked example: bruto 1234.5 becomes "1.234,50 €" and total 1234567 becomes "1.234.567,00
    // €".
    InsertRow("'','','2016-07-01','2016-07-02',2,2.0,1234.5,999.99,1234567");
    EXPECT_EQ(Totals(SelectTotals()),
              (QStringList{"1", "2", "1.234,50 €", "999,99 €", "1.234.567,00 €"}));

    // Bruto 0.004 and iva 0.001 are below a cent, so the shown sums stay 1.234,50 and 999,99.
    // Total 1234567 - 1000 = 1233567, and persons 2 + 3 = 5.
    InsertRow("'','','2016-08-01','2016-08-02',3,2.0,0.004,0.001,-1000.0");
    EXPECT_EQ(Totals(SelectTotals()),
              (QStringList{"2", "5", "1.234,50 €", "999,99 €", "1.233.567,00 €"}));
    // A selection without matches: no sum of persons.
    EXPECT_EQ(Totals(SelectTotalsBetween(MakeDate(2017, 1, 1), MakeDate(2017, 12, 31), u"")),
              (QStringList{"0", "", "0,00 €", "0,00 €", "0,00 €"}));
    // August holds only the second row: 3 persons, 0.004 shown as "0,00 €", and -1000 as
    // "-1.000,00 €".
    EXPECT_EQ(Totals(SelectTotalsBetween(MakeDate(2016, 8, 1), MakeDate(2016, 8, 31), u"")),
              (QStringList{"1", "3", "0,00 €", "0,00 €", "-1.000,00 €"}));
}

} // namespace
