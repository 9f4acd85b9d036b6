/*
 * Checks the totals command against hand-computed figures for seven stays spread over two years.
 * Without --by it prints the register's counts and sums. With --by it prints one line per period,
 * empty periods included, then a total line and a note. --format csv gives that same table in
 * spreadsheet form. --from, --to and --name narrow which stays count, and each stay falls in the
 * period of its arrival date.
 */
#include "tests/cli/CliTestSupport.h"

namespace {

// The last line of a table by period.
const QString kNote = QStringLiteral("Estancias agrupadas por su fecha de llegada. Temporada alta, "
                                     "temporada baja, noches 1-8 y noches 9+ cuentan "
                                     "personas-noche.\n");

class TotalsCommand : public CliTest {
  protected:
    // Two years of stays; person-nights are persons × nights, each stay counted in the period
    // of its arrival.
    void SetUp() override {
        // The ids follow insertion order, 1 to 7, so the two rows added in the unreadable-dates
        // test get 8 and 9.
        InsertRow("'','Ana','2016-07-01','2016-07-08',2,2.0,28.0,2.8,30.8");           // 14
        InsertRow("'','Bea','2016-09-30','2016-10-02',3,2.0,12.0,1.2,13.2");           // 6
        InsertRow("'','Carla','2016-10-01','2016-10-11',1,1.0,8.5,0.85,9.35");         // 10
        InsertRow("'','Dani','2016-12-31','2017-01-02',4,1.0,8.0,0.8,8.8");            // 8
        InsertRow("'','Eva','2017-01-01','2017-01-03',2,0.5,2.0,0.2,2.2");             // 4
        // Fran's 30 nights × 10 persons give 300 person-nights. They split as 8 × 10 = 80 in
        // nights 1-8 and 22 × 10 = 220 in nights 9+.
        InsertRow("'','Fran','2017-07-15','2017-08-14',10,2.0,1000.5,100.05,1100.55"); // 300
        InsertRow("'','Gala','2017-12-31','2018-01-01',1,1.0,1.0,0.1,1.1");            // 1
    }
};

TEST_F(TotalsCommand, ByQuarterMatchesTheHandComputedTable) {
    const CliResult result = Run({"totals", "--by", "quarter"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Carla's 10 nights split into 8 for nights 1-8 and 2 for nights 9+, which gives the 16/2 of
    // 2016-4T. The empty 2017-2T is still printed, with its persons cell blank rather than 0.
    EXPECT_EQ(result.out,
              "periodo | registros | personas | personas-noche | bruto | iva | total | temporada "
              "alta | temporada baja | noches 1-8 | noches 9+\n"
              "2016-3T | 2 | 5 | 20 | 40,00 € | 4,00 € | 44,00 € | 20 | 0 | 20 | 0\n"
              "2016-4T | 2 | 5 | 18 | 16,50 € | 1,65 € | 18,15 € | 10 | 8 | 16 | 2\n"
              "2017-1T | 1 | 2 | 4 | 2,00 € | 0,20 € | 2,20 € | 0 | 4 | 4 | 0\n"
              "2017-2T | 0 |  | 0 | 0,00 € | 0,00 € | 0,00 € | 0 | 0 | 0 | 0\n"
              "2017-3T | 1 | 10 | 300 | 1.000,50 € | 100,05 € | 1.100,55 € | 300 | 0 | 80 | 220\n"
              "2017-4T | 1 | 1 | 1 | 1,00 € | 0,10 € | 1,10 € | 0 | 1 | 1 | 0\n"
              "total | 7 | 23 | 343 | 1.060,00 € | 106,00 € | 1.166,00 € | 330 | 13 | 121 | 222\n" +
                  kNote);
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();

    // The last line is what the whole register's totals show.
    const CliResult whole = Run({"totals"});
    EXPECT_EQ(whole.exitCode, 0);
    // The plain totals must match the total line of the quarter table: 7 stays, 23 persons and the
    // same amounts.
    EXPECT_EQ(whole.out, "Registros: 7\nPersonas: 23\nBruto: 1.060,00 €\nIVA: 106,00 €\n"
                         "Total: 1.166,00 €\n");
}

TEST_F(TotalsCommand, PeriodsCoverTheRangeAskedForAndFollowTheSelection) {
    struct Case {
        QStringList options;
        QString out;
    };
    const QString heading = "periodo | registros | personas | personas-noche | bruto | iva | total "
                            "| temporada alta | temporada baja | noches 1-8 | noches 9+\n";
    // The bounds set the periods, so 2015 shows up empty. Every name contains "a", so that filter
    // keeps all seven stays. "an" keeps Ana, Dani and Fran, and Ana matches only if case is
    // ignored. Without --by the plain totals obey the same filters: Eva, Fran and Gala give 3
    // stays and 13 persons.
    const Case cases[] = {
        {{"--by", "year", "--from", "2015-12-01", "--to", "31/12/2016"},
         heading +
             "2015 | 0 |  | 0 | 0,00 € | 0,00 € | 0,00 € | 0 | 0 | 0 | 0\n"
             "2016 | 4 | 10 | 38 | 56,50 € | 5,65 € | 62,15 € | 30 | 8 | 36 | 2\n"
             "total | 4 | 10 | 38 | 56,50 € | 5,65 € | 62,15 € | 30 | 8 | 36 | 2\n" +
             kNote},
        // A range cutting into a period counts only the arrivals inside the range.
        {{"--by", "month", "--from", "2016-09-30", "--to", "2016-10-01"},
         heading +
             "2016-09 | 1 | 3 | 6 | 12,00 € | 1,20 € | 13,20 € | 6 | 0 | 6 | 0\n"
             "2016-10 | 1 | 1 | 10 | 8,50 € | 0,85 € | 9,35 € | 10 | 0 | 8 | 2\n"
             "total | 2 | 4 | 16 | 20,50 € | 2,05 € | 22,55 € | 16 | 0 | 14 | 2\n" +
             kNote},
        // Without bounds the periods run from the first to the last arrival selected.
        {{"--by", "quarter", "--name", "a"},
         heading +
             "2016-3T | 2 | 5 | 20 | 40,00 € | 4,00 € | 44,00 € | 20 | 0 | 20 | 0\n"
             "2016-4T | 2 | 5 | 18 | 16,50 € | 1,65 € | 18,15 € | 10 | 8 | 16 | 2\n"
             "2017-1T | 1 | 2 | 4 | 2,00 € | 0,20 € | 2,20 € | 0 | 4 | 4 | 0\n"
             "2017-2T | 0 |  | 0 | 0,00 € | 0,00 € | 0,00 € | 0 | 0 | 0 | 0\n"
             "2017-3T | 1 | 10 | 300 | 1.000,50 € | 100,05 € | 1.100,55 € | 300 | 0 | 80 | 220\n"
             "2017-4T | 1 | 1 | 1 | 1,00 € | 0,10 € | 1,10 € | 0 | 1 | 1 | 0\n"
             "total | 7 | 23 | 343 | 1.060,00 € | 106,00 € | 1.166,00 € | 330 | 13 | 121 | 222\n" +
             kNote},
        {{"--by", "year", "--name", "an"},
         heading +
             "2016 | 2 | 6 | 22 | 36,00 € | 3,60 € | 39,60 € | 14 | 8 | 22 | 0\n"
             "2017 | 1 | 10 | 300 | 1.000,50 € | 100,05 € | 1.100,55 € | 300 | 0 | 80 | 220\n"
             "total | 3 | 16 | 322 | 1.036,50 € | 103,65 € | 1.140,15 € | 314 | 8 | 102 | 220\n" +
             kNote},
        {{"--by", "year", "--name", "nadie"},
         heading + "total | 0 |  | 0 | 0,00 € | 0,00 € | 0,00 € | 0 | 0 | 0 | 0\n" + kNote},
        {{"--from", "2017-01-01", "--name", "a"},
         "Registros: 3\nPersonas: 13\nBruto: 1.003,50 €\nIVA: 100,35 €\nTotal: 1.103,85 €\n"},
        {{"--from", "2030-01-01"},
         "Registros: 0\nPersonas: \nBruto: 0,00 €\nIVA: 0,00 €\nTotal: 0,00 €\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const CliResult result = Run(QStringList{"totals"} + c.options);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out, c.out);
    }
}

TEST_F(TotalsCommand, StaysWithoutReadableDatesAreNamedNotSilentlyLeftOut) {
    // Hugo's arrival is not a date and Iris has no departure, so neither one has nights.
    InsertRow("'','Hugo','mañana','2017-01-05',2,2.0,4.0,0.4,4.4");
    InsertRow("'','Iris','2017-01-01',NULL,2,2.0,4.0,0.4,4.4");
    // Hugo counts only in the total, so the total shows 9 stays while the periods add up to 8.
    // Iris adds 2 persons to 2017, and the person-nights stay at 343.
    const CliResult result = Run({"totals", "--by", "year"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Both count in the register's totals; Iris's arrival also puts her in 2017.
    EXPECT_EQ(
        OutputLines(result.out).mid(1),
        (QStringList{
            "2016 | 4 | 10 | 38 | 56,50 € | 5,65 € | 62,15 € | 30 | 8 | 36 | 2",
            "2017 | 4 | 15 | 305 | 1.007,50 € | 100,75 € | 1.108,25 € | 300 | 5 | 85 | 220",
            "total | 9 | 27 | 343 | 1.068,00 € | 106,80 € | 1.174,80 € | 330 | 13 | 121 | 222",
            kNote.trimmed()}));
    // The two stays are named by their ids 8 and 9 on stderr, while stdout keeps the table.
    EXPECT_TRUE(result.err.contains("2 estancias sin fechas o personas legibles"))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("(id 8, 9)")) << result.err.toStdString();
}

TEST_F(TotalsCommand, CsvFormIsTheListsSpreadsheetForm) {
    const CliResult result =
        Run({"totals", "--by", "year", "--from", "2017-01-01", "--format", "csv"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The CSV starts with a UTF-8 byte order mark and separates fields with semicolons. Amounts
    // use a decimal comma with no thousands dot, lines end in CRLF, and exemption columns are
    // added. The 305 is Eva's 4, Fran's 300 and Gala's 1.
    EXPECT_EQ(result.outBytes,
              "\xEF\xBB\xBF"
              "periodo;registros;personas;personas-noche;bruto;iva;total;temporada alta;"
              "temporada baja;noches 1-8;noches 9+;exentos menores;exentos-noche menores;"
              "exentos salud;exentos-noche salud;exentos programa;exentos-noche programa;"
              "exentos fuerza-mayor;exentos-noche fuerza-mayor\r\n"
              "2017;3;13;305;1003,50;100,35;1103,85;300;5;85;220;0;0;0;0;0;0;0;0\r\n"
              "total;3;13;305;1003,50;100,35;1103,85;300;5;85;220;0;0;0;0;0;0;0;0\r\n" +
                  kNote.trimmed().toUtf8() + "\r\n");

    const struct {
        QStringList options;
        QString error;
    } refusals[]{
        {{"--by", "year", "--format", "xml"}, "formato desconocido: xml"},
        {{"--format", "csv"}, "--format va con --by"},
    };
    // Both refusals are usage errors: exit 2, and nothing on stdout.
    for (const auto& r : refusals) {
        const CliResult refused = Run(QStringList{"totals"} + r.options);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_TRUE(refused.err.contains(r.error)) << refused.err.toStdString();
        EXPECT_TRUE(refused.out.isEmpty());
    }
}

} // namespace
