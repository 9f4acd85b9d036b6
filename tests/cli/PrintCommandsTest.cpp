/*
 * Drives tasvel-cli's receipt, listing and save commands to PDF files, reads each PDF back as text
 * with pdftotext, and checks it against what list and totals print for the same stays.
 * PrintCommand skips every test when pdftotext is missing. It also stores an establishment's name,
 * address, city and NIF, so every receipt's heading is known in advance as kEstablishmentHeading.
 * PdfLines reduces a PDF to its non-blank lines, and HeadingLines and LinesAfter cut out the parts
 * each test compares. The tests also check exit codes (0, 1 for a failure, 2 for a malformed
 * command line, 3 for saved but not printed). They confirm that failures leave behind no PDF and
 * no stored row, and they cover running without a default printer and without the separate
 * printing program.
 */
#include "tests/cli/CliTestSupport.h"

#include "settings/SettingsStore.h"
#include "tests/printing/PdfText.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

// What a printout's PDF reads as: its non-empty lines, runs of blanks made single spaces,
// pages one after the other.
QStringList PdfLines(const QString& path) {
    QStringList lines;
    // If pdftotext fails, value_or yields an empty text, which gives an empty list and makes the
    // following comparisons fail.
    for (const QString& line : PdfToText(path).value_or(QString()).split(u'\n')) {
        if (!line.trimmed().isEmpty()) {
            lines << line.simplified();
        }
    }
    return lines;
}

QString TodayText() {
    // Listing falls back to this form of today's date for a bound it cannot take from the
    // register.
    return QDate::currentDate().toString(u"dd/MM/yyyy"_s);
}

// The lines of a PDF after the one that starts with `start`, `count` of them.
QStringList LinesAfter(const QStringList& lines, const QString& start, qsizetype count) {
    // Returns the lines after the first match only, and an empty list when no line matches.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(start)) {
            return lines.mid(i + 1, count);
        }
    }
    return {};
}

class PrintCommand : public CliTest {
  protected:
    void SetUp() override {
        // Skipping in SetUp means the test body never runs, and the settings below are never
        // written.
        if (!HavePdfToText()) {
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        }
        // The print commands build the heading of receipts and listings from these stored values.
        SettingsStore settings(u"tasvel"_s);
        settings.WriteProfileInt(SettingsKey::TipoHotel, 14);
        settings.WriteProfileString(SettingsKey::NombreHotel, u"Son Ñeco"_s);
        settings.WriteProfileString(SettingsKey::Direccion, u"Camí de ses Païsses, 3"_s);
        settings.WriteProfileString(SettingsKey::Ciudad, u"07500 Manacor"_s);
        settings.WriteProfileString(SettingsKey::Nif, u"B07123456"_s);
    }

    // Without a print spooler there is no default printer, whatever the machine has.
    void HideThePrinters() {
        // A socket path that does not exist leaves no spooler to ask. Emptying PRINTER and LPDEST
        // means no destination can be named from the environment either.
        environment_["CUPS_SERVER"] = u"/nonexistent/tasvel-no-spooler.sock"_s;
        environment_["PRINTER"] = QString();
        environment_["LPDEST"] = QString();
    }
};

// The receipt's lines from the heading to the establishment, with the moment of printing
// checked for its form and left out.
QStringList HeadingLines(QStringList lines) {
    // The third line is the printing time, "HH:MM - dd/MM/yyyy". It changes from run to run, so it
    // is checked only for its form.
    static const QRegularExpression moment(u"^\\d\\d:\\d\\d - \\d\\d/\\d\\d/\\d{4}$"_s);
    EXPECT_GE(lines.size(), 3);
    // This guard keeps removeAt from indexing past a PDF that is too short; the EXPECT_GE above
    // has already reported that case.
    if (lines.size() >= 3) {
        EXPECT_TRUE(moment.match(lines[2]).hasMatch()) << lines[2].toStdString();
        lines.removeAt(2);
    }
    return lines.mid(0, 7);
}

const QStringList kEstablishmentHeading{
    u"Factura"_s,       u"Impuesto del turismo sostenible"_s, u"vivienda turística"_s,
    u"Son Ñeco"_s,      u"Camí de ses Païsses, 3"_s,          u"07500 Manacor"_s,
    u"NIF: B07123456"_s};

// For stay 1, 2016-07-01 to 2016-07-08 gives 7 days. For stay 2, '2016-7-15' prints as 15/7-/2016
// (last two characters, characters 5–6, first four), and its NULL departure prints as //. Days is
// left blank because there is no pair of dates, and pax prints as the stored 'dos'.
TEST_F(PrintCommand, ReceiptIsTheOneTheSummaryPrintsForTheStay) {
    InsertRow("'A-17','Begoña Muñoz Ibáñez','2016-07-01','2016-07-08',2,2.0,28.0,2.8,30.8");
    InsertRow("'','O''Brien','2016-7-15',NULL,'dos',2.0,1234.5,123.45,1357.95");
    struct Case {
        const char* id;
        QStringList body;
    };
    const Case cases[] = {
        {"1",
         {"Referencia: A-17", "Nombre: Begoña Muñoz Ibáñez", "Llegada: 01/07/2016",
          "Salida: 08/07/2016", "Días: 7", "Personas: 2", "Bruto: 28,00", "10% IVA: 2,80",
          "TOTAL: 30,80"}},
        // Odd stored values print as the summary's cells show them; no nights without dates.
        {"2",
         {"Referencia:", "Nombre: O'Brien", "Llegada: 15/7-/2016", "Salida: //",
          "Días:", "Personas: dos", "Bruto: 1234,50", "10% IVA: 123,45", "TOTAL: 1357,95"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Writing to --pdf must print nothing on stdout or stderr.
        const CliResult result = Run({"receipt", c.id, "--pdf", "recibo.pdf"});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
        const QStringList lines = PdfLines("recibo.pdf");
        EXPECT_EQ(HeadingLines(lines), kEstablishmentHeading);
        EXPECT_EQ(lines.mid(8), c.body);
    }
}

// The save command's own stdout uses comma decimals and € in every locale. Only the amounts in the
// PDF follow LC_ALL, so C gives 16.00 and es_ES gives 16,00.
TEST_F(PrintCommand, SaveWritesTheReceiptTheMainWindowPrints) {
    // Amounts carry the decimal separator of the user's locale, as in the main window.
    const struct {
        const char* locale;
        QStringList amounts;
    } cases[] = {
        {"C", {"Bruto: 16.00", "10% IVA: 1.60", "TOTAL: 17.60"}},
        {"es_ES.UTF-8", {"Bruto: 16,00", "10% IVA: 1,60", "TOTAL: 17,60"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // Starting each case without a register makes each saved stay number 1, which the expected
        // "Registro: 1" relies on.
        QFile::remove("datos.nxd");
        environment_["LC_ALL"] = QString::fromUtf8(c.locale);
        const CliResult result =
            Run({"save", "--ref", "A-12", "--name", "Peña", "--persons", "2", "--category", "1",
                 "--pdf=recibo.pdf", "2016-07-01", "05/07/2016"});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
        // 4 nights at 2,00 for 2 persons gives 16,00. IVA at 10% is 1,60, and the total is 17,60.
        EXPECT_EQ(result.out, "Registro: 1\nNoches: 4\nTarifa: 2,00 €\nBruto: 16,00 €\n"
                              "IVA: 1,60 €\nTotal: 17,60 €\n");
        const QStringList lines = PdfLines("recibo.pdf");
        EXPECT_EQ(HeadingLines(lines), kEstablishmentHeading);
        EXPECT_EQ(lines.mid(8),
                  QStringList({"Referencia: A-12", "Nombre: Peña", "Llegada: 01/07/2016",
                               "Salida: 05/07/2016", "Días: 4", "Personas: 2"}) +
                      c.amounts);
    }
    // On a Spanish system the stay reprinted from the register reads the same.
    ASSERT_EQ(Run({"receipt", "1", "--pdf", "otra.pdf"}).exitCode, 0);
    EXPECT_EQ(PdfLines("otra.pdf").mid(8), PdfLines("recibo.pdf").mid(8));
}

TEST_F(PrintCommand, AReceiptReprintedFromTheRegisterNamesTheExemptPersonsAsTheSavedOneDoes) {
    environment_["LC_ALL"] = u"es_ES.UTF-8"_s;
    const CliResult saved =
        Run({"save", "--ref", "A-12", "--name", "Peña", "--persons", "4", "--category", "1",
             "--exempt", "menores=2,salud=1", "--exempt-note", "Libro de familia 4455", "--pdf",
             "guardado.pdf", "2016-07-01", "2016-07-05"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    const CliResult reprinted = Run({"receipt", "1", "--pdf", "recibo.pdf"});
    ASSERT_EQ(reprinted.exitCode, 0) << reprinted.err.toStdString();
    const QStringList lines = PdfLines("recibo.pdf");
    // The three lines after Personas name each exemption with its count and then the note given
    // with --exempt-note.
    EXPECT_EQ(LinesAfter(lines, u"Personas:"_s, 3),
              QStringList({"Exentos: 2 menores de 16 años", "Exentos: 1 por motivos de salud",
                           "Justificante: Libro de familia 4455"}))
        << lines.join('\n').toStdString();
    // Apart from the heading and the printing time, the reprint must match the receipt saved at
    // the time byte for byte as text.
    EXPECT_EQ(lines.mid(8), PdfLines("guardado.pdf").mid(8));
}

// From 01/08 to 31/08 with "ar", only B-2 (CARLOS, matched case-insensitively) and D-4 (Arancha)
// qualify. María arrives 07-31, Carmen arrives 09-01, and Zid lacks "ar".
TEST_F(PrintCommand, ListingPrintsWhatFiltrarShows) {
    InsertRow("'A-1','María','2016-07-31','2016-08-02',1,2.0,4.0,0.4,4.4");
    InsertRow("'B-2','CARLOS Núñez','2016-08-01','2016-08-03',2,2.0,8.0,0.8,8.8");
    InsertRow("'C-3','Zid','2016-08-20','2016-08-30',1,2.0,20.0,2.0,22.0");
    InsertRow("'D-4','Arancha','2016-08-31','2016-09-02',3,2.0,1234.5,123.45,1357.95");
    InsertRow("'E-5','Carmen','2016-09-01','2016-09-02',1,2.0,2.0,0.2,2.2");
    const QStringList selection{"--from", "01/08/2016", "--to", "2016-08-31", "--name", "ar"};
    const CliResult result = Run(QStringList{"listing", "--pdf", "listado.pdf"} + selection);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();

    const QStringList lines = PdfLines("listado.pdf");
    ASSERT_GE(lines.size(), 4);
    // The first three lines are the establishment's heading line, the hotel name and the arrival
    // range in dd/MM/yyyy form.
    EXPECT_TRUE(lines[0].startsWith(u"vivienda turística "_s)) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "Son Ñeco");
    EXPECT_EQ(lines[2], "Llegadas entre 01/08/2016 y 31/08/2016");
    // The totals and the rows are those totals and list give for the same selection.
    EXPECT_EQ(lines.mid(3, 5), OutputLines(Run(QStringList{"totals"} + selection).out));
    const QStringList listed = OutputLines(Run(QStringList{"list"} + selection).out);
    // From index 8 onward the PDF holds the list output, header row included.
    EXPECT_EQ(lines.mid(8), listed);
    EXPECT_EQ(listed.mid(1), QStringList({u"2 | B-2 | CARLOS Núñez | 01/08/2016 | 03/08/2016 | 2 "
                                          u"| 2,00 | 8,00 | 0,80 | 8,80"_s,
                                          u"4 | D-4 | Arancha | 31/08/2016 | 02/09/2016 | 3 | "
                                          u"2,00 | 1234,50 | 123,45 | 1357,95"_s}));
    // Persons 2+3 = 5, bruto 8,00+1234,50 = 1.242,50, IVA 0,80+123,45 = 124,25 and total
    // 8,80+1357,95 = 1.366,75. Totals use a thousands separator, while list cells such as 1234,50
    // have none.
    EXPECT_EQ(lines.mid(3, 5), QStringList({"Registros: 2", "Personas: 5", "Bruto: 1.242,50 €",
                                            "IVA: 124,25 €", "Total: 1.366,75 €"}));
}

// With no options, the range runs from the first arrival (01/07) to the last known departure
// (12/08), Cati's NULL departure being ignored. Cati, arriving 09-01, is still listed. Once any
// option is given, the open bound is taken from those dates. That is why --from 2016-08-01 and
// --name "a" both drop Cati, although "Cati" contains an "a".
TEST_F(PrintCommand, ListingDatesAreThoseOfTheSummarysPickers) {
    InsertRow("'A','Ana','2016-08-10','2016-08-12',1,2.0,4.0,0.4,4.4");
    InsertRow("'B','Bea','2016-07-01','2016-07-08',2,2.0,28.0,2.8,30.8");
    InsertRow("'C','Cati','2016-09-01',NULL,1,2.0,2.0,0.2,2.2");
    struct Case {
        QStringList options;
        QString range;
        QStringList ids;
    };
    const Case cases[] = {
        // As the summary opens: every stay, from the first arrival to the last departure.
        {{}, u"Llegadas entre 01/07/2016 y 12/08/2016"_s, {"1", "2", "3"}},
        // An open bound is the picker's date: a stay arriving after the last departure is not
        // between the pickers.
        {{"--from", "2016-08-01"}, u"Llegadas entre 01/08/2016 y 12/08/2016"_s, {"1"}},
        {{"--to", "2016-07-31"}, u"Llegadas entre 01/07/2016 y 31/07/2016"_s, {"2"}},
        {{"--name", "a"}, u"Llegadas entre 01/07/2016 y 12/08/2016"_s, {"1", "2"}},
        {{"--from", "2016-09-01", "--to", "2016-08-01"},
         u"Llegadas entre 01/09/2016 y 01/08/2016"_s,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const CliResult result = Run(QStringList{"listing", "--pdf", "listado.pdf"} + c.options);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QStringList lines = PdfLines("listado.pdf");
        // Nine lines are three heading lines, five totals lines and the column header, so rows
        // start at index 9.
        ASSERT_GE(lines.size(), 9);
        EXPECT_EQ(lines[2], c.range);
        EXPECT_EQ(lines[3], u"Registros: %1"_s.arg(c.ids.size()));
        QStringList ids;
        for (const QString& row : lines.mid(9)) {
            ids << row.section(u" | "_s, 0, 0);
        }
        EXPECT_EQ(ids, c.ids);
    }

    // Stored dates the pickers cannot show, and an empty register, give today.
    Sql("DELETE FROM base");
    InsertRow("'A','Ana','2016-7-15','mañana',1,2.0,4.0,0.4,4.4");
    ASSERT_EQ(Run({"listing", "--pdf", "listado.pdf"}).exitCode, 0);
    EXPECT_EQ(PdfLines("listado.pdf").value(2),
              u"Llegadas entre 05/07/2016 y %1"_s.arg(TodayText()));
    // An empty register gives today for both bounds and zero amounts, with Personas left blank
    // instead of 0.
    Sql("DELETE FROM base");
    ASSERT_EQ(Run({"listing", "--pdf", "listado.pdf"}).exitCode, 0);
    EXPECT_EQ(LinesAfter(PdfLines("listado.pdf"), u"Son Ñeco"_s, 7),
              QStringList({u"Llegadas entre %1 y %1"_s.arg(TodayText()), "Registros: 0",
                           "Personas:", "Bruto: 0,00 €", "IVA: 0,00 €", "Total: 0,00 €",
                           "id | ref | nombre | llegada | salida | pax | precio | bruto | iva | "
                           "total"}));
}

// Each case must exit 1, print nothing to stdout, leave recibo.pdf reading "kept" and never create
// otro.nxd. A stay number of -1 is accepted as syntax and reported as not found, whereas "+1"
// counts as malformed.
TEST_F(PrintCommand, AMissingStayOrRegisterPrintsNothing) {
    InsertRow("'A','Ana','2016-08-10','2016-08-12',1,2.0,4.0,0.4,4.4");
    // A file the command would have written stays as it was.
    QFile kept("recibo.pdf");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("kept");
    kept.close();
    const struct {
        QStringList arguments;
        QString err;
    } cases[] = {
        {{"receipt", "2", "--pdf", "recibo.pdf"},
         u"tasvel-cli receipt: no hay ninguna estancia con el número 2\n"_s},
        {{"receipt", "-1", "--pdf", "recibo.pdf"},
         u"tasvel-cli receipt: no hay ninguna estancia con el número -1\n"_s},
        {{"receipt", "1", "--db", "otro.nxd", "--pdf", "recibo.pdf"},
         u"tasvel-cli receipt: no existe el registro otro.nxd\n"_s},
        {{"listing", "--db", "otro.nxd", "--pdf", "recibo.pdf"},
         u"tasvel-cli listing: no existe el registro otro.nxd\n"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, c.err);
        EXPECT_TRUE(result.out.isEmpty());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "kept");
        kept.close();
        EXPECT_FALSE(QFile::exists("otro.nxd"));
    }

    // A register without the table: SQLite's message, and no PDF left behind.
    Sql("ALTER TABLE base RENAME TO kept");
    for (const char* command : {"receipt", "listing"}) {
        SCOPED_TRACE(command);
        QStringList arguments{command, "--pdf", "nuevo.pdf"};
        // Only receipt takes a stay number; listing selects with options.
        if (QString::fromUtf8(command) == "receipt") {
            arguments << "1";
        }
        const CliResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, u"tasvel-cli %1: no such table: base\n"_s.arg(command));
        EXPECT_FALSE(QFile::exists("nuevo.pdf"));
    }
}

// falta/ does not exist and carpeta is a directory, so neither path can be written.
TEST_F(PrintCommand, APdfThatCannotBeWrittenIsAFailureAndSaveStoresNothing) {
    InsertRow("'A','Ana','2016-08-10','2016-08-12',1,2.0,4.0,0.4,4.4");
    QDir().mkdir("carpeta");
    const QStringList save{"save", "--ref",      "B", "--name",     "Bea",       "--persons",
                           "1",    "--category", "1", "2016-08-10", "2016-08-12"};
    const struct {
        QStringList arguments;
        QString err; // the start of stderr
    } cases[] = {
        {{"receipt", "1", "--pdf", "falta/recibo.pdf"},
         u"tasvel-cli receipt: no se puede escribir el PDF falta/recibo.pdf: "_s},
        {{"listing", "--pdf", "carpeta"},
         u"tasvel-cli listing: no se puede escribir el PDF carpeta"_s},
        {save + QStringList{"--pdf", "falta/recibo.pdf"},
         u"tasvel-cli save: no se puede escribir el PDF falta/recibo.pdf: "_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.startsWith(c.err)) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
    }
    // A failed PDF write must not create its missing parent directory. The row count of 1 shows
    // that save stored nothing.
    EXPECT_FALSE(QDir("falta").exists());
    EXPECT_EQ(Rows("SELECT count(*) FROM base"), (std::vector<QStringList>{{"1"}}));

    // A refused stay or a register that fails: no receipt is left behind either.
    const CliResult refused =
        Run({"save", "--ref", "B", "--name", "Bea", "--persons", "0", "--category", "1", "--pdf",
             "recibo.pdf", "2016-08-10", "2016-08-12"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_FALSE(QFile::exists("recibo.pdf"));
    QFile garbage("roto.nxd");
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    // A file of 'x' bytes fails as a database before any receipt is written.
    const CliResult failed = Run(save + QStringList{"--db", "roto.nxd", "--pdf", "recibo.pdf"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err, "tasvel-cli save: file is not a database\n");
    EXPECT_FALSE(QFile::exists("recibo.pdf"));
}

TEST_F(PrintCommand, WithoutADefaultPrinterNothingPassesForPrinted) {
    HideThePrinters();
    const CliResult saved = Run({"save", "--ref", "A", "--name", "Ana", "--persons", "2",
                                 "--category", "1", "--print", "2016-07-01", "2016-07-05"});
    // The stay is saved and its number given; the status says the receipt was not printed.
    EXPECT_EQ(saved.exitCode, 3);
    // The stay is stored and its figures printed even though the print failed.
    EXPECT_TRUE(saved.out.startsWith("Registro: 1\nNoches: 4\n")) << saved.out.toStdString();
    EXPECT_EQ(saved.err,
              "tasvel-cli save: no hay impresora predeterminada: no se imprimió el recibo\n");
    EXPECT_EQ(Rows("SELECT count(*) FROM base"), (std::vector<QStringList>{{"1"}}));

    // Without a printer, receipt and listing exit 1 rather than 3, because they have nothing else
    // to do.
    const CliResult receipt = Run({"receipt", "1"});
    EXPECT_EQ(receipt.exitCode, 1);
    EXPECT_EQ(receipt.err,
              "tasvel-cli receipt: no hay impresora predeterminada: no se imprimió el recibo\n");
    const CliResult listing = Run({"listing", "--name", "Ana"});
    EXPECT_EQ(listing.exitCode, 1);
    EXPECT_EQ(listing.err,
              "tasvel-cli listing: no hay impresora predeterminada: no se imprimió el listado\n");
    EXPECT_TRUE(receipt.out.isEmpty() && listing.out.isEmpty());
    // A PDF needs no printer.
    EXPECT_EQ(Run({"receipt", "1", "--pdf", "recibo.pdf"}).exitCode, 0);
}

// Each case exits 2, prints the command's own usage on stderr and writes nothing. The cases
// include --print and --pdf together, save with a single date, receipt with a listing option,
// listing with --format and an empty --pdf=. The row count and the absent x.pdf confirm it.
TEST_F(PrintCommand, MalformedCommandLinesExitWithTwoAndTouchNothing) {
    InsertRow("'A','Ana','2016-08-10','2016-08-12',1,2.0,4.0,0.4,4.4");
    const QStringList cases[] = {
        {"receipt"},
        {"receipt", "uno"},
        {"receipt", "1", "2"},
        {"receipt", "+1"},
        {"receipt", "1", "--pdf"},
        {"receipt", "1", "--pdf", ""},
        {"receipt", "1", "--from", "2016-08-01"},
        {"listing", "--from", "2016-13-01"},
        {"listing", "--format", "csv"},
        {"listing", "extra"},
        {"listing", "--pdf="},
        {"save", "--ref", "B", "--name", "B", "--persons", "1", "--category", "1", "--print",
         "--pdf", "x.pdf", "2016-08-10", "2016-08-12"},
        {"save", "--ref", "B", "--name", "B", "--persons", "1", "--category", "1", "--pdf", "x.pdf",
         "2016-08-10"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CliResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.contains(u"Uso: tasvel-cli "_s + arguments[0]))
            << result.err.toStdString();
    }
    EXPECT_EQ(Rows("SELECT count(*) FROM base"), (std::vector<QStringList>{{"1"}}));
    EXPECT_FALSE(QFile::exists("x.pdf"));
}

// The commands that print run in tasvel-cli-print, beside tasvel-cli; a tasvel-cli alone says
// so and still does everything else.
TEST_F(PrintCommand, WithoutThePrintingProgramPrintingCommandsSaySo) {
    // The copy sits alone in solo/, with no tasvel-cli-print beside it; running it from there is
    // the whole point of the test.
    const QString alone = directory_.filePath("solo/tasvel-cli");
    QDir().mkpath(directory_.filePath("solo"));
    ASSERT_TRUE(QFile::copy(TASVEL_CLI_PATH, alone));
    InsertRow("'A','Ana','2016-08-10','2016-08-12',1,2.0,4.0,0.4,4.4");
    const CliResult receipt = RunCli({"receipt", "1", "--pdf", "recibo.pdf"},
                                     directory_.filePath("settings"), {}, {}, alone);
    EXPECT_EQ(receipt.exitCode, 1);
    // The message names the printing program's expected path, next to the running tasvel-cli.
    EXPECT_TRUE(receipt.err.startsWith(u"tasvel-cli: no se puede ejecutar %1, que imprime: "_s.arg(
        directory_.filePath("solo/tasvel-cli-print"))))
        << receipt.err.toStdString();
    EXPECT_FALSE(QFile::exists("recibo.pdf"));
    const CliResult list = RunCli({"list"}, directory_.filePath("settings"), {}, {}, alone);
    EXPECT_EQ(list.exitCode, 0);
    // list still works: the header plus the one inserted row make two lines.
    EXPECT_EQ(OutputLines(list.out).size(), 2);
}

} // namespace
