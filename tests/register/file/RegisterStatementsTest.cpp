/*
 * Checks the SQL text and the bound parameters that each RegisterStatements builder yields,
 * without running them. Dates, ids and amounts are written into the text. ref, nombre and the name
 * filter go as parameters, so quotes and SQL inside them stay plain values. A name filter is
 * wrapped in % for LIKE and passed in single-byte form (ñ as \xF1). RangeAccess::TableScan puts
 * NOT INDEXED after the table name.
 */
#include "register/file/RegisterStatements.h"
#include "tests/register/file/RegisterTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const CalendarDate kJuly1 = MakeDate(2016, 7, 1);
const CalendarDate kJuly31 = MakeDate(2016, 7, 31);
// The ten-column list shared by SelectAllStays, SelectStay and SelectStaysBetween, in the order
// Rows returns them.
const char* const kAll = "SELECT id,ref,nombre,llegada,salida,pax,precio,bruto,iva,total FROM base";
// total() rather than sum() makes an empty selection give 0.0, and round(...,2) keeps the sums at
// two decimals.
const char* const kTotals =
    "SELECT count(id),sum(pax),round(total(bruto),2),round(total(iva),2),round(total(total),2)";

// One builder's result beside the exact text and the parameter bytes it must produce; what names
// the case in the trace.
struct StatementCase {
    const char* what;
    Statement statement;
    std::string sql;
    std::vector<QByteArray> parameters;
};

TEST(RegisterStatements, TextsAndBoundValues) {
    const std::string hostile = "x'); DROP TABLE base;--";
    // Values worth noting among the cases: InsertStay writes amounts with two decimals as quoted
    // text. DeleteStay(-5) writes the negative id as is, and SelectStay shows the largest 64-bit
    // id in full.
    const StatementCase cases[] = {
        {"CreateBaseTable",
         CreateBaseTable(),
         "CREATE TABLE if not exists base (id INTEGER PRIMARY KEY,ref TEXT,nombre TEXT,llegada "
         "DATE,salida DATE,pax INT,precio DOUBLE,bruto DOUBLE,iva DOUBLE,total DOUBLE)",
         {}},
        {"SelectArrivalsOn",
         SelectArrivalsOn(kJuly1),
         "SELECT id,ref,nombre,llegada,salida,pax,total FROM base WHERE llegada='2016-07-01'",
         {}},
        {"InsertStay",
         InsertStay(WorkedExample()),
         "INSERT INTO base (ref,nombre,llegada,salida,pax,precio,bruto,iva,total) VALUES "
         "(?,?,'2016-07-01','2016-07-05','2','2.00','16.00','1.60','17.60')",
         {"A-12", "Pe\xF1"
                  "a"}},
        {"DeleteStay", DeleteStay(17), "DELETE FROM base WHERE id=17", {}},
        {"DeleteStay of a negative id", DeleteStay(-5), "DELETE FROM base WHERE id=-5", {}},
        {"SelectBruto", SelectBruto(17), "SELECT bruto FROM base WHERE id = 17", {}},
        {"SelectIva", SelectIva(17), "SELECT iva FROM base WHERE id = 17", {}},
        {"SelectStay",
         SelectStay(9223372036854775807),
         std::string(kAll) + " WHERE id=9223372036854775807",
         {}},
        {"UpdateStayNames",
         UpdateStayNames(u"O'Brien"_s, QString::fromStdString(hostile), 3),
         "UPDATE base SET ref = ?, nombre = ? where ID = 3",
         {"O'Brien", hostile.c_str()}},
        {"SelectAllStays", SelectAllStays(), kAll, {}},
        {"SelectFirstArrival", SelectFirstArrival(), "SELECT min(llegada) from base", {}},
        {"SelectLastDeparture", SelectLastDeparture(), "SELECT max(salida) from base", {}},
        {"SelectTotals", SelectTotals(), std::string(kTotals) + " from base", {}},
        {"SelectTotalsBetween without a name",
         SelectTotalsBetween(kJuly1, kJuly31, u""),
         std::string(kTotals) +
             " FROM base WHERE llegada >= '2016-07-01' AND llegada <= '2016-07-31'",
         {}},
        {"SelectTotalsBetween with a name",
         SelectTotalsBetween(kJuly1, kJuly31, u"D'Ale"),
         std::string(kTotals) + " FROM base WHERE llegada >= '2016-07-01' AND llegada <= "
                                "'2016-07-31' AND nombre LIKE ?",
         {"%D'Ale%"}},
        {"SelectStaysBetween without a name",
         SelectStaysBetween(kJuly1, kJuly31, u""),
         std::string(kAll) + " WHERE llegada >= '2016-07-01' AND llegada <= '2016-07-31'",
         {}},
        {"SelectStaysBetween with a name",
         SelectStaysBetween(kJuly1, kJuly31, u"ñ_ "),
         std::string(kAll) +
             " WHERE llegada >= '2016-07-01' AND llegada <= '2016-07-31' AND nombre LIKE ?",
         {"%\xF1_ %"}},
        // The same rows, the whole table read in id order instead of through an index.
        {"SelectTotalsBetween read through the table",
         SelectTotalsBetween(kJuly1, kJuly31, u"", RangeAccess::TableScan),
         std::string(kTotals) + " FROM base NOT INDEXED WHERE llegada >= '2016-07-01' AND "
                                "llegada <= '2016-07-31'",
         {}},
        {"SelectStaysBetween read through the table",
         SelectStaysBetween(kJuly1, kJuly31, u"Ana", RangeAccess::TableScan),
         std::string(kAll) + " NOT INDEXED WHERE llegada >= '2016-07-01' AND llegada <= "
                             "'2016-07-31' AND nombre LIKE ?",
         {"%Ana%"}},
    };
    // Text and parameters are compared separately, and SCOPED_TRACE names any case that fails.
    for (const StatementCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.statement.sql, c.sql);
        EXPECT_EQ(c.statement.parameters, c.parameters);
    }
}

} // namespace
