// Exempt persons on the command line: saved with --exempt, listed, totalled by period, and
// refused with a clear message when they cannot be stored.
#include "tests/cli/CliTestSupport.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

using ExemptCommands = CliTest;

// Two paying persons and two exempt children, with a note, for 7 nights.
const QStringList kFamily{"save",
                          "--ref",
                          "F-1",
                          "--name",
                          "Familia",
                          "--persons",
                          "2",
                          "--category",
                          "1",
                          "--exempt",
                          "menores=2",
                          "--exempt-note",
                          "Libro de familia 4455",
                          "2016-07-01",
                          "2016-07-08"};

TEST_F(ExemptCommands, TwoAdultsPayTwoChildrenAreExemptAndTheQuarterShowsBoth) {
    const CliResult family = Run(kFamily);
    ASSERT_EQ(family.exitCode, 0) << family.err.toStdString();
    // 7 nights × 2 paying persons × 2,00 € give 28,00 €, and IVA at 10% is 2,80 €; the exempt
    // children add nothing.
    EXPECT_EQ(family.out, "Registro: 1\nNoches: 7\nTarifa: 2,00 €\nBruto: 28,00 €\n"
                          "IVA: 2,80 €\nTotal: 30,80 €\n");
    // Nobody pays: a child and a parent on a health stay, the tax 0,00.
    const CliResult health =
        Run({"save", "--ref", "H-1", "--name", "Hospital", "--persons", "0", "--category", "1",
             "--exempt", "salud=1, menores=1", "2016-08-10", "2016-08-13"});
    ASSERT_EQ(health.exitCode, 0) << health.err.toStdString();
    EXPECT_TRUE(health.out.endsWith("Bruto: 0,00 €\nIVA: 0,00 €\nTotal: 0,00 €\n"));
    // A paying stay in the next quarter: 3 persons × 2 nights × 2,00 € = 12,00 €.
    ASSERT_EQ(Run({"save", "--ref", "P-1", "--name", "Pago", "--persons", "3", "--category", "1",
                   "2016-10-01", "2016-10-03"})
                  .exitCode,
              0);
    // pax holds only the paying persons: 2 for the family and 0 for the health stay, whose gross
    // is 0.
    EXPECT_EQ(
        Rows("SELECT id,pax,bruto FROM base"),
        (std::vector<QStringList>{{"1", "2", "28.0"}, {"2", "0", "0.0"}, {"3", "3", "12.0"}}));

    // The CSV uses ';', decimal commas, day/month/year and CRLF. Its last column counts each
    // stay's exempt persons: 2, then 1 + 1, then 0.
    EXPECT_EQ(Run({"list", "--format", "csv"}).out,
              u"id;ref;nombre;llegada;salida;pax;precio;bruto;iva;total;Exentos\r\n"
              u"1;F-1;Familia;01/07/2016;08/07/2016;2;2,00;28,00;2,80;30,80;2\r\n"
              u"2;H-1;Hospital;10/08/2016;13/08/2016;0;2,00;0,00;0,00;0,00;2\r\n"
              u"3;P-1;Pago;01/10/2016;03/10/2016;3;2,00;12,00;1,20;13,20;0\r\n"_s);

    // Split on CRLF, the lines start with the header, then the third and fourth quarters, then the
    // total.
    const QStringList quarters =
        Run({"totals", "--by", "quarter", "--format", "csv", "--from", "2016-07-01"})
            .out.split(u"\r\n"_s);
    ASSERT_GE(quarters.size(), 4);
    EXPECT_TRUE(quarters[0].endsWith(
        u"noches 9+;exentos menores;exentos-noche menores;exentos salud;exentos-noche salud;"
        u"exentos programa;exentos-noche programa;exentos fuerza-mayor;"
        u"exentos-noche fuerza-mayor"_s))
        << quarters[0].toStdString();
    // The third quarter: 2 children for 7 nights, 1 child and 1 patient for 3 nights.
    EXPECT_EQ(quarters[1], "2016-3T;2;2;14;28,00;2,80;30,80;14;0;14;0;3;17;1;3;0;0;0;0");
    // The fourth quarter holds the paying stay alone: 3 persons for 2 nights give 6 person-nights
    // and no exemptions.
    EXPECT_EQ(quarters[2], "2016-4T;1;3;6;12,00;1,20;13,20;6;0;6;0;0;0;0;0;0;0;0;0");
    // The total adds both quarters: 14 + 6 = 20 person-nights, and 2 × 7 + 1 × 3 = 17 child nights
    // for the 3 exempt children.
    EXPECT_EQ(quarters[3], "total;3;5;20;40,00;4,00;44,00;20;0;20;0;3;17;1;3;0;0;0;0");

    // The table keeps its columns and says the exempt persons under the note.
    const QStringList table = OutputLines(Run({"totals", "--by", "year"}).out);
    ASSERT_GE(table.size(), 2);
    EXPECT_EQ(table.mid(table.size() - 2),
              (QStringList{u"Exentos menores de 16 años: 3 personas, 17 personas-noche"_s,
                           u"Exentos por motivos de salud: 1 persona, 3 personas-noche"_s}));
    // The header lacks the exempt columns the CSV has.
    EXPECT_FALSE(table[0].contains(u"exentos"_s));
}

TEST_F(ExemptCommands, InputThatCannotBeStoredIsRefusedAndNothingIsStored) {
    // The rest of a valid save, put after each case's options so the dates stay last.
    const QStringList stay{"--ref",      "R", "--name",     "N",
                           "--category", "1", "2016-07-10", "2016-07-17"};
    // Exit code 2 goes with a refused option and a message naming it. Only the last case, with
    // nobody paying and nobody exempt, gets 1 and a message that names no option.
    const struct {
        const char* what;
        QStringList options;
        int exitCode;
        QString message; // the start of stderr
    } cases[] = {
        {"a count over 99",
         {"--persons", "1", "--exempt", "menores=100"},
         2,
         u"tasvel-cli save: --exempt: el número de exentos de menores debe ser un número de 0 a "
         u"99: \"menores=100\""_s},
        {"a negative count",
         {"--persons", "1", "--exempt", "salud=-1"},
         2,
         u"tasvel-cli save: --exempt: el número de exentos de salud debe ser un número"_s},
        {"no count",
         {"--persons", "1", "--exempt", "programa"},
         2,
         u"tasvel-cli save: --exempt: el número de exentos de programa"_s},
        {"an unknown reason",
         {"--persons", "1", "--exempt", "bebes=1"},
         2,
         u"tasvel-cli save: --exempt: motivo de exención desconocido: \"bebes\" (son menores, "
         u"salud, programa, fuerza-mayor)"_s},
        {"a reason twice",
         {"--persons", "1", "--exempt", "menores=1,menores=2"},
         2,
         u"tasvel-cli save: --exempt: el motivo de exención menores está repetido"_s},
        {"a note with a line break",
         {"--persons", "1", "--exempt", "menores=1", "--exempt-note", "uno\ndos"},
         2,
         u"tasvel-cli save: --exempt-note: El texto de los exentos no puede llevar saltos de "
         u"línea"_s},
        {"a note over 200 characters",
         {"--persons", "1", "--exempt", "menores=1", "--exempt-note", QString(201, u'x')},
         2,
         u"tasvel-cli save: --exempt-note: El texto de los exentos tiene más de 200 "
         u"caracteres."_s},
        {"a note without exempt persons",
         {"--persons", "1", "--exempt-note", "C-1"},
         2,
         u"tasvel-cli save: --exempt-note justifica exentos"_s},
        {"nobody pays and nobody is exempt",
         {"--persons", "0", "--exempt", "menores=0"},
         1,
         u"Ingresar número de personas. No puede estar en blanco.\n"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CliResult result = Run(QStringList{"save"} + c.options + stay);
        EXPECT_EQ(result.exitCode, c.exitCode);
        // Only the start of stderr must match, so a longer message still passes.
        EXPECT_TRUE(result.err.startsWith(c.message)) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
        // The path is relative, resolved in the working directory the CLI also runs in. A register
        // left by one case would also fail this check in every later case.
        EXPECT_FALSE(QFile::exists("datos.nxd")) << "a refused save left a register behind";
    }
}

} // namespace
