/*
 * Runs tasvel-cli's list command, and some of totals and delete, against registers filled row by
 * row through the CliTest fixture. Each test inserts stays with InsertRow, whose values follow the
 * column order ref, nombre, llegada, salida, pax, precio, bruto, iva, total. It then compares
 * stdout, stderr and the exit code, and sometimes reads the register itself through Rows. Exit
 * code 0 is success, 1 a missing or failing register, and 2 a malformed command line that leaves
 * the register as it was.
 */
#include "tests/cli/CliTestSupport.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

using ListCommand = CliTest;

// The ids in the first column of a table listing.
QStringList ListedIds(const CliResult& result) {
    QStringList ids;
    const QStringList lines = OutputLines(result.out);
    // Starts at 1 to skip the header line, and keeps each row's text before the first " | ". A
    // listing with only its header gives an empty list.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        ids.append(lines[i].section(u" | "_s, 0, 0));
    }
    return ids;
}

// CSV cells are separated by semicolons, with comma decimals, dd/MM/yyyy dates and CRLF line ends,
// plus a trailing Exentos column. A cell holding a semicolon, a quote or a line break is quoted,
// and inner quotes are doubled, so Ann "Nan" Lee becomes "Ann ""Nan"" Lee".
TEST_F(ListCommand, CsvIsForASpanishSpreadsheet) {
    InsertRow("'a;b','Ann \"Nan\" Lee','2016-07-01','2016-07-05',2,2.0,16.0,1.6,17.6");
    InsertRow("'O''Brien','Łukasz','2016-08-01','2016-08-02',1,0.125,1234.5,0.44,4.84");
    InsertRow("'=1+2','@SUMA(A1)','2016-08-03','2016-08-04',1,2.0,-3.0,0.0,28.0");
    InsertRow("'-','línea\r\nnueva','2016-08-05','2016-08-06',1,2.0,1.0,0.1,1.1");
    const CliResult result = Run({"list", "--format", "csv"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Amounts get at least two decimals without a thousands separator: 2.0 gives 2,00 and 1234.5
    // gives 1234,50, while a precio of 0.125 keeps its three digits as 0,125.
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "id;ref;nombre;llegada;salida;pax;precio;bruto;iva;total;Exentos\r\n"
        "1;\"a;b\";\"Ann \"\"Nan\"\" Lee\";01/07/2016;05/07/2016;2;2,00;16,00;1,60;17,60;0\r\n"
        "2;O'Brien;\xC5\x81ukasz;01/08/2016;02/08/2016;1;0,125;1234,50;0,44;4,84;0\r\n"
        // Clerk texts a spreadsheet would take for formulas are kept as text.
        "3;'=1+2;'@SUMA(A1);03/08/2016;04/08/2016;1;2,00;-3,00;0,00;28,00;0\r\n"
        "4;'-;\"l\xC3\xADnea\r\nnueva\";05/08/2016;06/08/2016;1;2,00;1,00;0,10;1,10;0\r\n";
    EXPECT_EQ(result.outBytes, expected);
}

// Odd stored dates are cut by position: the day is the last two characters, the month characters 5
// and 6, and the year the first four. So '2016-7-1' gives -1/7-/2016, 20160705 gives 05/70/2016,
// and NULL gives //. Text such as 'dos' is shown as stored, and the text '12.5' is formatted as
// 12,50.
TEST_F(ListCommand, TableShowsOddStoredValuesAsTheSummaryDoes) {
    InsertRow("NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL");
    InsertRow("'r','n','2016-7-1',20160705,'dos',2.5,'12.5',1e15,7");
    const CliResult result = Run({"list"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out,
              "id | ref | nombre | llegada | salida | pax | precio | bruto | iva | total\n"
              "1 |  |  | // | // |  |  |  |  | \n"
              "2 | r | n | -1/7-/2016 | 05/70/2016 | dos | 2,50 | 12,50 | 1,0e+15 | 7,00\n");
}

// 64 stays, each later one arriving a day earlier: a short range is read through the arrival
// index the command makes, a long one from the table; either way the ids ascend.
TEST_F(ListCommand, RangesComeInIdOrderHoweverTheyAreRead) {
    for (int id = 1; id <= 64; ++id) {
        // Stay 1 arrives 63 days after 2016-07-01, on 2016-09-02, and stay 64 arrives on
        // 2016-07-01 itself. Arrival order is therefore the reverse of id order.
        const QDate arrival = QDate(2016, 7, 1).addDays(64 - id);
        InsertRow("'r','n','" + arrival.toString(Qt::ISODate).toStdString() +
                  "','2016-12-31',1,2.0,1.0,0.1,1.1");
    }
    const CliResult shortRange = Run({"list", "--from", "2016-07-01", "--to", "2016-07-03"});
    EXPECT_EQ(shortRange.exitCode, 0) << shortRange.err.toStdString();
    // Arrivals 07-03, 07-02 and 07-01 belong to ids 62, 63 and 64. An index read in arrival order
    // would yield 64, 63, 62, but the listing ascends by id.
    EXPECT_EQ(ListedIds(shortRange), QStringList({"62", "63", "64"}));
    // After one run the register's only index is base_llegada, so the list command created it.
    EXPECT_EQ(Rows("SELECT name FROM sqlite_master WHERE type = 'index'"),
              std::vector<QStringList>{{"base_llegada"}});
    QStringList every;
    for (int id = 1; id <= 64; ++id) {
        every << QString::number(id);
    }
    // 2016-09-02 is stay 1's arrival, so this bound takes in all 64 stays and bounds are
    // inclusive.
    EXPECT_EQ(ListedIds(Run({"list", "--to", "2016-09-02", "--format", "table"})), every);
}

// Bounds are inclusive and --from also accepts dd/MM/yyyy. Names match case-insensitively, so "ar"
// finds María and CARLOS. The underscore stands for any one character, so "_i_" matches Zid. With
// no options, the stay with a NULL arrival is listed too.
TEST_F(ListCommand, SelectsArrivalsAndNamesAsFiltrarDoes) {
    InsertRow("'','María','2016-07-31','2016-08-02',1,2.0,4.0,0.4,4.4");
    InsertRow("'','CARLOS','2016-08-01','2016-08-02',1,2.0,2.0,0.2,2.2");
    InsertRow("'','Zid','2016-08-31','2016-09-30',1,2.0,2.0,0.2,2.2");
    InsertRow("'','Peña','2016-09-01','2016-09-02',1,2.0,2.0,0.2,2.2");
    InsertRow("'','Sin fecha',NULL,NULL,1,2.0,2.0,0.2,2.2");
    struct Case {
        QStringList options;
        QStringList ids;
    };
    const Case cases[] = {
        {{}, {"1", "2", "3", "4", "5"}},
        {{"--from", "01/08/2016", "--to", "2016-08-31"}, {"2", "3"}},
        {{"--from", "2016-08-31"}, {"3", "4"}},
        {{"--to", "2016-08-01"}, {"1", "2"}},
        {{"--name", "ar"}, {"1", "2"}},
        {{"--name", "ñ"}, {"4"}},
        {{"--name", "_i_"}, {"3"}},
        {{"--from", "2016-08-01", "--to", "2016-08-31", "--name", "ar"}, {"2"}},
        {{"--from", "2016-09-01", "--to", "2016-08-01"}, {}},
        // Only a range or a name leaves out stays whose arrival is no date.
        {{"--name", "fecha"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const CliResult result = Run(QStringList{"list"} + c.options);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(ListedIds(result), c.ids);
    }
}

// Each command is pointed at a register that does not exist. It must fail with exit 1 and the "no
// existe el registro" message, and must not create the file; delete is checked alongside the read
// commands.
TEST_F(ListCommand, ReadCommandsNeverCreateARegister) {
    for (const QStringList& arguments :
         {QStringList{"list"}, QStringList{"totals"}, QStringList{"delete", "1"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CliResult result = Run(arguments + QStringList{"--db", "otro.nxd"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "tasvel-cli " + arguments[0] + ": no existe el registro otro.nxd\n");
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_FALSE(QFile::exists("otro.nxd"));
    }
}

TEST_F(ListCommand, RegisterFailuresPrintSQLitesMessage) {
    // With no --db option the commands open datos.nxd, so this empty file becomes the register
    // under test.
    QFile file("datos.nxd");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // An empty file is an empty database, without the table.
    for (const char* command : {"list", "totals"}) {
        const CliResult result = Run({command});
        EXPECT_EQ(result.exitCode, 1);
        // SQLite's own message follows "tasvel-cli <command>: ", here because an empty file opens
        // as a database with no base table.
        EXPECT_EQ(result.err, QStringLiteral("tasvel-cli %1: no such table: base\n").arg(command));
    }
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A 4096-byte file of 'x' fails earlier, when it is opened, with "file is not a database".
    file.write(QByteArray(4096, 'x'));
    file.close();
    const CliResult result = Run({"list", "--format", "csv"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "tasvel-cli list: file is not a database\n");
}

// Each line is rejected before the register is touched. The cases cover month 13, a dd-MM-yyyy
// date, an empty --db, a stray argument, an unknown option, a non-numeric or signed or overflowing
// stay number, and the full 0001–9999 monthly span for totals. The final count shows that the
// 'kept' row survived every case.
TEST_F(ListCommand, MalformedCommandLinesExitWithTwoAndTouchNothing) {
    Sql("INSERT INTO base (ref) VALUES ('kept')");
    const QStringList cases[] = {
        {"list", "--format", "xml"},
        {"list", "--format"},
        {"list", "--from", "2016-13-01"},
        {"list", "--to", "31-12-2016"},
        {"list", "--db", ""},
        {"list", "extra"},
        {"list", "--colour"},
        {"totals", "--by", "week"},
        {"totals", "--from", "ayer"},
        {"totals", "--by", "month", "--from", "0001-01-01", "--to", "9999-12-31"},
        {"delete"},
        {"delete", "1", "uno"},
        {"delete", "1", "+2"},
        {"delete", "1", "99999999999999999999"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CliResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_FALSE(result.err.isEmpty());
    }
    EXPECT_EQ(Rows("SELECT count(*) FROM base"), (std::vector<QStringList>{{"1"}}));
}

TEST_F(ListCommand, EveryCommandExplainsItself) {
    for (const char* command :
         {"save", "list", "totals", "delete", "quote", "receipt", "listing"}) {
        SCOPED_TRACE(command);
        const CliResult result = Run({command, "--help"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(result.out.startsWith(QStringLiteral("Uso: tasvel-cli %1").arg(command)));
        // The top-level help must list each command as two spaces, the command name and a space.
        EXPECT_TRUE(Run({"--help"}).out.contains(QStringLiteral("  %1 ").arg(command)));
    }
}

} // namespace
