/*
 * Runs the save command end to end and checks what it prints, what row it writes into the register
 * and when it refuses. Run gives back the exit code, stdout and stderr of one command line. Sql
 * and Rows reach the register datos.nxd directly, so a test can prepare rows before a run and
 * inspect stored columns after it. Settings written through SettingsStore before a Run change
 * which fields are required, the default category and which rate table applies.
 */
#include "tests/cli/CliTestSupport.h"

#include "settings/SettingsStore.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

using SaveCommand = CliTest;

// 2016-07-01 to 05/07/2016 is 4 nights. So 2 persons × 4 nights × 2,00 gives 16,00, IVA 1,60 and a
// total of 17,60. The second date, written day/month/year, shows that both date forms are read.
TEST_F(SaveCommand, SavesAStayAndPrintsItsIdAndFigures) {
    const CliResult result = Run({"save", "--ref", "A-12", "--name", "Peña", "--persons", "2",
                                  "--category", "1", "2016-07-01", "05/07/2016"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, "Registro: 1\nNoches: 4\nTarifa: 2,00 €\nBruto: 16,00 €\n"
                          "IVA: 1,60 €\nTotal: 17,60 €\n");
    // Written as the form writes it: Windows-1252 name, dates as text, amounts as reals.
    EXPECT_EQ(
        Rows("SELECT id,ref,hex(nombre),llegada,salida,pax,precio,bruto,iva,total,"
             "typeof(llegada),typeof(pax),typeof(bruto) FROM base"),
        (std::vector<QStringList>{{"1", "A-12", "5065F161", "2016-07-01", "2016-07-05", "2", "2.0",
                                   "16.0", "1.6", "17.6", "text", "integer", "real"}}));

    // The id is the one SQLite gave the new row, also when an earlier id was freed.
    Sql("INSERT INTO base (id,ref) VALUES (7,'x')");
    // After the delete, 1 is again the highest id. The expected 2, not 8, shows that the printed
    // id is the one the insert actually got.
    Sql("DELETE FROM base WHERE id=7");
    const CliResult next = Run({"save", "--ref", "B", "--name", "N", "--persons", "1", "--category",
                                "16", "2016-11-10", "2016-11-19"});
    EXPECT_TRUE(next.out.startsWith("Registro: 2\n")) << next.out.toStdString();
}

// Names with quotes, accents, other scripts, emoji, SQL text, padding, LIKE wildcards and mojibake
// must come back from list exactly as given, both as reference and as name.
TEST_F(SaveCommand, EveryKindOfNameListsAsTheSummaryShowsIt) {
    const QStringList names = {
        u"O'Brien"_s,      u"Peña Núñez, Ángel"_s,       u"Łukasz Wójcik"_s, u"王芳"_s, u"Ελένη"_s,
        u"👍🏽 Ana"_s, u"x'); DROP TABLE base;--"_s, u"  espacios "_s,   u"%_"_s,   u"Ã±"_s,
    };
    for (const QString& name : names) {
        const CliResult result = Run({"save", "--ref", name, "--name", name, "--persons", "3",
                                      "--category", "0", "2016-07-10", "2016-07-17"});
        ASSERT_EQ(result.exitCode, 0) << name.toStdString() << ": " << result.err.toStdString();
    }
    const QStringList lines = OutputLines(Run({"list"}).out);
    // One header line plus one line per saved name, with ids 1 to 10 in save order.
    ASSERT_EQ(lines.size(), names.size() + 1);
    EXPECT_EQ(lines[0],
              "id | ref | nombre | llegada | salida | pax | precio | bruto | iva | total");
    for (qsizetype i = 0; i < names.size(); ++i) {
        // For every row, 3 persons × 7 nights × 2,00 gives 42,00, IVA 4,20 and a total of 46,20.
        // %2 fills both the ref and the name columns.
        EXPECT_EQ(lines[i + 1], u"%1 | %2 | %2 | 10/07/2016 | 17/07/2016 | 3 | 2,00 | 42,00 | "
                                u"4,20 | 46,20"_s.arg(i + 1)
                                    .arg(names[i]));
    }
}

TEST_F(SaveCommand, RefusalsPrintTheFormsMessageAndStoreNothing) {
    struct Case {
        const char* what;
        QStringList arguments;
        int exitCode;
        QString message; // the whole of stderr, or for usage errors its start
    };
    const QStringList dates = {"2016-07-10", "2016-07-17"};
    // The cases fix the order of checks: persons comes before the reference, and the reference
    // before the name. A ref of one space counts as filled, so the name check is reached.
    const Case cases[] = {
        {"empty reference",
         QStringList{"save", "--ref", "", "--name", "Ana", "--persons", "2", "--category", "1"} +
             dates,
         1,
         u"El campo obligatorio \"Referencia\" está vacío. Para guardar registros sin "
         u"referencia cambiar Ajustes.\n"_s},
        {"no reference",
         QStringList{"save", "--name", "Ana", "--persons", "2", "--category", "1"} + dates, 1,
         u"El campo obligatorio \"Referencia\" está vacío. Para guardar registros sin "
         u"referencia cambiar Ajustes.\n"_s},
        {"both empty: the reference comes first",
         QStringList{"save", "--persons", "2", "--category", "1"} + dates, 1,
         u"El campo obligatorio \"Referencia\" está vacío. Para guardar registros sin "
         u"referencia cambiar Ajustes.\n"_s},
        {"empty name",
         QStringList{"save", "--ref", " ", "--name", "", "--persons", "2", "--category", "1"} +
             dates,
         1,
         u"El campo obligatorio \"Nombre\" está vacío. Para guardar registros sin nombre "
         u"cambiar Ajustes.\n"_s},
        {"the stay is calculated before the fields are checked",
         QStringList{"save", "--persons", "0", "--category", "1"} + dates, 1,
         u"Ingresar número de personas. No puede estar en blanco.\n"_s},
        {"no category stored",
         QStringList{"save", "--ref", "R", "--name", "N", "--persons", "2"} + dates, 1,
         u"Seleccionar establecimiento.\n"_s},
        {"dates in the wrong order",
         {"save", "--ref", "R", "--name", "N", "--persons", "2", "--category", "1", "2016-07-17",
          "2016-07-10"},
         1,
         u"Error en las fechas. Por favor seleccionar fechas correctas.\n"_s},
        {"a date that does not exist",
         {"save", "--ref", "R", "--name", "N", "--persons", "2", "--category", "1", "2016-02-30",
          "2016-03-02"},
         2,
         u"tasvel-cli save: fecha no válida: 2016-02-30"_s},
        {"one date",
         {"save", "--ref", "R", "--name", "N", "--persons", "2", "2016-07-10"},
         2,
         u"tasvel-cli save: hacen falta dos fechas"_s},
        {"a refused stay is neither stored nor printed",
         QStringList{"save", "--ref", "R", "--name", "N", "--persons", "1000", "--category", "1",
                     "--print"} +
             dates,
         1, u"Número de personas máximo 999.\n"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CliResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        // Exit 1 is a refusal by the form's own check, and its message is the whole of stderr.
        // Exit 2 is a usage error, whose stderr starts with the message and goes on to the usage
        // text.
        if (c.exitCode == 1) {
            EXPECT_EQ(result.err, c.message);
        } else {
            EXPECT_TRUE(result.err.startsWith(c.message)) << result.err.toStdString();
            EXPECT_TRUE(result.err.contains("Uso: tasvel-cli save")) << result.err.toStdString();
        }
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
        // No case may create the register file, so every check has to finish before the register
        // is opened.
        EXPECT_FALSE(QFile::exists("datos.nxd")) << "a refused save left a register behind";
    }
    // With a register in place, a refusal leaves it as it was.
    Sql("INSERT INTO base (ref) VALUES ('kept')");
    // The refusal also holds with a register present, and the count of 1 shows that the kept row
    // is alone.
    EXPECT_EQ(Run({"save", "--name", "Ana", "--persons", "2", "--category", "1", "2016-07-10",
                   "2016-07-17"})
                  .exitCode,
              1);
    EXPECT_EQ(Rows("SELECT count(*) FROM base"), (std::vector<QStringList>{{"1"}}));
}

// The next Run reads these settings. Category 16 applies when no --category is given, and a
// ReqReferencia of 0 drops the reference requirement.
TEST_F(SaveCommand, FollowsTheRequirementSwitchesAndTheStoredCategory) {
    SettingsStore settings(QStringLiteral("tasvel"));
    settings.WriteProfileInt(SettingsKey::TipoHotel, 16);
    settings.WriteProfileInt(SettingsKey::ReqReferencia, 0);
    const QStringList withoutReference = {"save", "--name",     "Ana",       "--persons",
                                          "1",    "2016-11-10", "2016-11-19"};
    const CliResult saved = Run(withoutReference);
    EXPECT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    EXPECT_TRUE(saved.out.contains("Tarifa: 0,50 €\nBruto: 2,13 €")) << saved.out.toStdString();

    // Any value but 0 turns a requirement on.
    settings.WriteProfileInt(SettingsKey::ReqReferencia, 2);
    // With the value 2 the same command is refused and stores nothing, so only two rows follow.
    EXPECT_EQ(Run(withoutReference).exitCode, 1);
    settings.WriteProfileInt(SettingsKey::ReqNombre, 0);
    EXPECT_EQ(Run({"save", "--ref", "R", "--persons", "1", "2016-11-10", "2016-11-19"}).exitCode,
              0);

    // Empty texts are stored as empty texts, not as NULL.
    EXPECT_EQ(Rows("SELECT quote(ref),quote(nombre) FROM base"),
              (std::vector<QStringList>{{"''", "'Ana'"}, {"'R'", "''"}}));
}

// Under the law the stay stores the arrival night's rate with the figures of every night; what
// is stored stays as it was whatever the setting becomes.
TEST_F(SaveCommand, StoresTheRatesChosenAndNeverRecomputesThem) {
    const auto save = [this](const QString& ref, const QStringList& more) {
        const CliResult result =
            Run(QStringList{"save", "--ref", ref, "--name", "Ana", "--persons", "2"} + more);
        EXPECT_EQ(result.exitCode, 0) << ref.toStdString() << ": " << result.err.toStdString();
        return result.out;
    };
    SettingsStore("tasvel").WriteProfileInt(SettingsKey::TipoHotel, 16);
    SettingsStore("tasvel").WriteProfileInt(SettingsKey::Tarifas, 1);
    EXPECT_EQ(save("A", {"2017-12-28", "2018-01-04"}),
              "Registro: 1\nNoches: 7\nTarifa: 0,50 €\nBruto: 3,50 €\nIVA: 0,35 €\n"
              "Total: 3,85 €\n");
    // With Tarifas 1 and no --rates, B gets 4,00, the same rate as E's explicit vigentes. C's
    // --rates original gives 2,00, so the option overrides the setting.
    save("B", {"--category", "1", "2026-07-10", "2026-07-17"});
    save("C", {"--category", "1", "--rates", "original", "2026-07-10", "2026-07-17"});
    SettingsStore("tasvel").WriteProfileInt(SettingsKey::Tarifas, 0);
    // With Tarifas 0, D gets 2,00 like C, so 0 picks the original rates unless --rates says
    // otherwise.
    save("D", {"--category", "1", "2026-07-10", "2026-07-17"});
    save("E", {"--category", "1", "--rates", "vigentes", "2026-07-10", "2026-07-17"});

    // For B, 2 persons × 7 nights × 4,00 gives 56,00, IVA 5,60 and a total of 61,60. C and D at
    // 2,00 come to half of that.
    const std::vector<QStringList> stored{
        {"A", "0.5", "3.5", "0.35", "3.85"}, {"B", "4.0", "56.0", "5.6", "61.6"},
        {"C", "2.0", "28.0", "2.8", "30.8"}, {"D", "2.0", "28.0", "2.8", "30.8"},
        {"E", "4.0", "56.0", "5.6", "61.6"},
    };
    EXPECT_EQ(Rows("SELECT ref,precio,bruto,iva,total FROM base ORDER BY id"), stored);
    // list runs after the setting went back to 0, yet A and B keep their stored figures.
    const QStringList listed = OutputLines(Run({"list"}).out);
    ASSERT_EQ(listed.size(), 6);
    EXPECT_TRUE(listed[1].endsWith("| 0,50 | 3,50 | 0,35 | 3,85")) << listed[1].toStdString();
    EXPECT_TRUE(listed[2].endsWith("| 4,00 | 56,00 | 5,60 | 61,60")) << listed[2].toStdString();
}

TEST_F(SaveCommand, RegisterFailuresPrintSQLitesMessage) {
    // SQLite cannot read 4096 bytes of 'x' as a database. Its own error text is passed through
    // after the command prefix, with exit 1.
    QFile file("datos.nxd");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    const CliResult result = Run({"save", "--ref", "R", "--name", "N", "--persons", "2",
                                  "--category", "1", "2016-07-10", "2016-07-17"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "tasvel-cli save: file is not a database\n");
    EXPECT_TRUE(result.out.isEmpty());

    // Using the fixture's directory as --db makes SQLite fail to open, and again its own message
    // is printed.
    const CliResult directory =
        Run({"save", "--db", directory_.path(), "--ref", "R", "--name", "N", "--persons", "2",
             "--category", "1", "2016-07-10", "2016-07-17"});
    EXPECT_EQ(directory.exitCode, 1);
    EXPECT_EQ(directory.err, "tasvel-cli save: unable to open database file\n");
}

} // namespace
