/*
 * Checks the per-period figures built from the register. Stays selected by a statement are read
 * into a StayList, added to a PeriodFiguresTally for one period kind, turned into a table
 * optionally bounded by from/to dates, and rendered by PeriodFiguresLines as one line per period
 * followed by a "total" line. The fixture's four stays sit on the edges the figures split on:
 * month and quarter ends, high and low season, and night 8 against night 9. Further tests cover
 * rows whose values cannot be read, which reach the total but no period, and the singular and
 * plural wording of exempt-person lines.
 */
#include "reports/PeriodFigures.h"
#include "register/file/RegisterStatements.h"
#include "reports/PeriodFiguresText.h"
#include "tests/register/file/RegisterTestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Stays chosen for the edges of the figures; person-nights as high/low and 1-8/9+.
class PeriodFiguresTest : public RegisterSqlTest {
  protected:
    // SetUp inserts these four rows before each test. The expected lines below are sums of exactly
    // these stays.
    void SetUp() override {
        // 4 nights across 31 October / 1 November, 2 persons: 4 high, 4 low.
        InsertRow("'A-1','Ana','2016-10-30','2016-11-03',2,2.0,12.0,1.2,13.2");
        // 12 nights, 1 person: 8 and 4.
        InsertRow("'B-2','Bea','2016-07-01','2016-07-13',1,2.0,20.0,2.0,22.0");
        // Across the end of September into the fourth quarter, 3 persons: all in the third.
        InsertRow("'C-3','Carla','2016-09-28','2016-10-03',3,2.0,30.0,3.0,33.0");
        // Low season, 2 persons.
        InsertRow("'D-4','Dani','2017-01-10','2017-01-12',2,1.0,2.0,0.2,2.2");
    }

    // The figures of the stays a statement selects, one line per period then "total".
    QStringList Lines(const Statement& statement, PeriodKind kind,
                      std::optional<CalendarDate> from = {}, std::optional<CalendarDate> to = {}) {
        // EXPECT is used instead of ASSERT, since gtest's ASSERT macros cannot be used in a
        // function that returns a value.
        RegisterDatabase db;
        EXPECT_TRUE(db.Open("datos.nxd"));
        StayList stays;
        // Filler() hands the list a callback that appends each selected row.
        EXPECT_TRUE(db.Execute(statement, stays.Filler()));
        PeriodFiguresTally tally(kind);
        tally.Add(stays);
        QStringList lines;
        for (const QStringList& cells :
             PeriodFiguresLines(tally.Table(from, to), AmountForm::Shown)) {
            lines << cells.join(" | ");
        }
        return lines;
    }
};

TEST_F(PeriodFiguresTest, CountEachStayInItsArrivalsPeriodSplitNightByNight) {
    const CalendarDate oct1 = MakeDate(2016, 10, 1);
    const CalendarDate nov30 = MakeDate(2016, 11, 30);
    const CalendarDate from2020 = MakeDate(2020, 1, 1);
    const CalendarDate to2020 = MakeDate(2020, 3, 31);
    const struct {
        const char* what;
        Statement statement;
        PeriodKind kind;
        std::optional<CalendarDate> from, to;
        // For 2016-3T, Bea and Carla give registros 2, personas 1+3=4, p-n 12+15=27 and bruto
        // 20+30=50. Of the p-n, 8+15=23 fall in nights 1-8 and Bea's last 4 fall in 9+.
        QStringList lines; // periodo | registros | personas | p-n | bruto | iva | total | alta |
                           // baja | 1-8 | 9+
    } cases[]{
        {"every stay by quarter",
         SelectAllStays(),
         PeriodKind::Quarter,
         {},
         {},
         {"2016-3T | 2 | 4 | 27 | 50,00 € | 5,00 € | 55,00 € | 27 | 0 | 23 | 4",
          "2016-4T | 1 | 2 | 8 | 12,00 € | 1,20 € | 13,20 € | 4 | 4 | 8 | 0",
          "2017-1T | 1 | 2 | 4 | 2,00 € | 0,20 € | 2,20 € | 0 | 4 | 4 | 0",
          "total | 4 | 8 | 39 | 64,00 € | 6,40 € | 70,40 € | 31 | 8 | 35 | 4"}},
        {"a range by month keeps its empty months",
         SelectStaysBetween(oct1, nov30, {}),
         PeriodKind::Month,
         oct1,
         nov30,
         {"2016-10 | 1 | 2 | 8 | 12,00 € | 1,20 € | 13,20 € | 4 | 4 | 8 | 0",
          "2016-11 | 0 |  | 0 | 0,00 € | 0,00 € | 0,00 € | 0 | 0 | 0 | 0",
          "total | 1 | 2 | 8 | 12,00 € | 1,20 € | 13,20 € | 4 | 4 | 8 | 0"}},
        {"an empty selection",
         SelectStaysBetween(from2020, to2020, {}),
         PeriodKind::Quarter,
         from2020,
         to2020,
         {"2020-1T | 0 |  | 0 | 0,00 € | 0,00 € | 0,00 € | 0 | 0 | 0 | 0",
          "total | 0 |  | 0 | 0,00 € | 0,00 € | 0,00 € | 0 | 0 | 0 | 0"}},
        {"an empty register range without bounds",
         SelectStaysBetween(from2020, to2020, {}),
         PeriodKind::Year,
         {},
         {},
         {"total | 0 |  | 0 | 0,00 € | 0,00 € | 0,00 € | 0 | 0 | 0 | 0"}},
        {"a name filter",
         SelectStaysBetween(MakeDate(2016, 1, 1), MakeDate(2017, 12, 31), u"AR"),
         PeriodKind::Year,
         {},
         {},
         {"2016 | 1 | 3 | 15 | 30,00 € | 3,00 € | 33,00 € | 15 | 0 | 15 | 0",
          "total | 1 | 3 | 15 | 30,00 € | 3,00 € | 33,00 € | 15 | 0 | 15 | 0"}},
    };
    // SCOPED_TRACE labels any failing comparison with the case's description.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Lines(c.statement, c.kind, c.from, c.to), c.lines);
    }
}

// Eva's arrival is not a date, Fran has no departure and a bruto stored as the text "3 €", and
// Gala has no persons.
TEST_F(PeriodFiguresTest, StaysWithoutReadableValuesCountInTheTotalsOnly) {
    Sql("INSERT INTO base (ref,nombre,llegada,salida,pax,precio,bruto,iva,total) VALUES "
        "('E-5','Eva','ayer','2017-01-12',2,1.0,1.0,0.1,1.1),"
        "('F-6','Fran','2017-01-20',NULL,2,1.0,'3 €',0.3,3.3),"
        "('G-7','Gala','2017-02-01','2017-02-03',NULL,1.0,4.0,0.4,4.4)");
    RegisterDatabase db;
    ASSERT_TRUE(db.Open("datos.nxd"));
    StayList stays;
    ASSERT_TRUE(db.Execute(SelectAllStays(), stays.Filler()));
    PeriodFiguresTally tally(PeriodKind::Year);
    tally.Add(stays);
    const PeriodFiguresTable table = tally.Table({}, {});
    // Every row with an unreadable value is reported by id, in register order.
    EXPECT_EQ(table.unreadableIds, QStringList({"5", "6", "7"}));
    const std::vector<QStringList> lines = PeriodFiguresLines(table, AmountForm::Plain);
    // Three lines: 2016, 2017 and total. Eva reaches no period line.
    ASSERT_EQ(lines.size(), 3u);
    // Fran and Gala arrive in 2017, without person-nights; Eva is in no period. An amount
    // stored as text counts as its number.
    EXPECT_EQ(lines[1].join(" | "), "2017 | 3 | 4 | 4 | 9,00 | 0,90 | 9,90 | 0 | 4 | 4 | 0");
    // The total adds all seven rows: personas 8+2+2=12 (Gala has none) and bruto 64+1+3+4=72.
    // Person-nights stay at the readable stays' 39. The Plain form drops the euro sign.
    EXPECT_EQ(lines[2].join(" | "), "total | 7 | 12 | 39 | 72,00 | 7,20 | 79,20 | 31 | 8 | 35 | 4");
}

} // namespace

namespace {

// One exempt person or person-night is said in the singular, more (or none) in the plural.
TEST(ExemptFiguresPrintLinesTest, SayOnePersonAndOnePersonNightInTheSingular) {
    const struct {
        std::int64_t persons;
        std::int64_t personNights;
        QStringList lines;
    } cases[] = {
        {1, 1, {u"Exentos por motivos de salud: 1 persona, 1 persona-noche"_s}},
        {1, 3, {u"Exentos por motivos de salud: 1 persona, 3 personas-noche"_s}},
        {2, 14, {u"Exentos por motivos de salud: 2 personas, 14 personas-noche"_s}},
        {11, 21, {u"Exentos por motivos de salud: 11 personas, 21 personas-noche"_s}},
        {0, 0, {}},
    };
    // Only the health reason is set, so at most one line can come out. With zero persons and zero
    // person-nights the expected list is empty.
    for (const auto& c : cases) {
        PeriodFigures total;
        // The exempt arrays are indexed by the reason's enumerator value.
        const auto health = static_cast<std::size_t>(ExemptReason::Health);
        total.exemptPersons[health] = c.persons;
        total.exemptPersonNights[health] = c.personNights;
        EXPECT_EQ(ExemptFiguresPrintLines(total), c.lines) << c.persons << " " << c.personNights;
    }
}

} // namespace
