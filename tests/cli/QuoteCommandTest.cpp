/*
 * Tests tasvel-cli's quote command, either for one stay given as arguments or, with --batch, for
 * many read as CSV from stdin. It checks nights, rate, bruto, IVA and total, the refusal messages,
 * exit codes and usage errors. QuoteCommand keeps the program's settings in a fresh test
 * directory, so a category or rate choice written with SettingsStore is seen by the later runs of
 * the same test. Single quotes print comma decimals with €; batch output echoes each line and adds
 * nights, bruto, iva, total and error columns with point decimals. Large batches check that input
 * read in parts keeps its order and line numbers, and a random batch is compared with the
 * night-by-night reckoning of LawNightByNight.
 */
#include "tests/cli/CliProcess.h"

#include "core/Amounts.h"
#include "core/TaxQuote.h"
#include "settings/SettingsStore.h"
#include "tests/support/TaxLawByHand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace {

class QuoteCommand : public ::testing::Test {
  protected:
    // Passes the test's settings directory and, for --batch, the bytes to feed on stdin.
    CliResult Run(const QStringList& arguments, const QByteArray& input = {}) {
        return RunCli(arguments, directory_.filePath("settings"), input);
    }
    ScopedTestDirectory directory_;
};

TEST_F(QuoteCommand, PrintsTheFiguresOfAStay) {
    struct Case {
        QStringList arguments;
        QString expected;
    };
    // 7 nights for 2 persons at 2,00 gives 28,00, and IVA at 10% is 2,80. The second case takes
    // options written with "=" and dd/MM/yyyy dates. From 2016-07-01 to 2016-12-28 is 180 nights
    // (31+31+30+31+30+27), and the large total prints without a thousands separator.
    const Case cases[] = {
        {{"quote", "--category", "1", "--persons", "2", "2016-07-10", "2016-07-17"},
         "Noches: 7\nTarifa: 2,00 €\nBruto: 28,00 €\nIVA: 2,80 €\nTotal: 30,80 €\n"},
        {{"quote", "--category=16", "--persons=1", "10/11/2016", "19/11/2016"},
         "Noches: 9\nTarifa: 0,50 €\nBruto: 2,13 €\nIVA: 0,21 €\nTotal: 2,34 €\n"},
        {{"quote", "--persons", "999", "--category", "0", "2016-07-01", "2016-12-28"},
         "Noches: 180\nTarifa: 2,00 €\nBruto: 159340,50 €\nIVA: 15934,05 €\n"
         "Total: 175274,55 €\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.out, c.expected);
    }
}

// Refusals go to stderr, word for word including the trailing space of the arrival-date message,
// with nothing on stdout and exit 1.
TEST_F(QuoteCommand, RefusedStaysPrintTheRefusalAndExitWithOne) {
    struct Case {
        QStringList arguments;
        QString refusal;
    };
    const Case cases[] = {
        {{"quote", "--category", "1", "--persons", "1000", "2016-07-10", "2016-07-17"},
         "Número de personas máximo 999.\n"},
        {{"quote", "--category", "1", "2016-07-10", "2016-07-17"},
         "Ingresar número de personas. No puede estar en blanco.\n"},
        {{"quote", "--category", "19", "--persons", "2", "2016-07-10", "2016-07-17"},
         "Seleccionar establecimiento.\n"},
        {{"quote", "--category", "1", "--persons", "2", "2016-06-30", "2016-07-01"},
         "Fecha llegada tiene que ser mínimo 01/07/2016. \n"},
        {{"quote", "--category", "1", "--persons", "2", "2016-07-10", "2016-07-10"},
         "Error en las fechas. Por favor seleccionar fechas correctas.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, c.refusal);
        EXPECT_TRUE(result.out.isEmpty());
    }
}

TEST_F(QuoteCommand, MalformedCommandLinesExitWithTwo) {
    // Cases include a missing departure, 30 February, a non-numeric category, an unknown option,
    // an option with no value, a --rates value other than those accepted, --batch with
    // --rates=vigente or with --category, an unknown command and no arguments at all.
    const QStringList cases[] = {
        {"quote", "--category", "1", "--persons", "2", "2016-07-10"},
        {"quote", "--category", "1", "--persons", "2", "2016-02-30", "2016-03-02"},
        {"quote", "--category", "uno", "--persons", "2", "2016-07-10", "2016-07-17"},
        {"quote", "--colour", "2016-07-10", "2016-07-17"},
        {"quote", "--category"},
        {"quote", "--rates", "ley", "--category", "1", "--persons", "2", "2016-07-10",
         "2016-07-17"},
        {"quote", "--batch", "--rates=vigente"},
        {"quote", "--batch", "--category", "1"},
        {"nonsense"},
        {},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CliResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.contains("Uso: tasvel-cli")) << result.err.toStdString();
    }
}

// Without --category, the stored TipoHotel is used. With none stored, or with 25 stored, the stay
// is refused as if no category had been chosen; with 16 stored, it is quoted like the category-16
// case above.
TEST_F(QuoteCommand, WithoutCategoryUsesTheStoredOne) {
    const QStringList arguments{"quote", "--persons", "1", "2016-11-10", "2016-11-19"};
    EXPECT_EQ(Run(arguments).err, "Seleccionar establecimiento.\n");

    SettingsStore("tasvel").WriteProfileInt(SettingsKey::TipoHotel, 16);
    const CliResult result = Run(arguments);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.contains("Bruto: 2,13 €")) << result.out.toStdString();

    SettingsStore("tasvel").WriteProfileInt(SettingsKey::TipoHotel, 25);
    EXPECT_EQ(Run(arguments).err, "Seleccionar establecimiento.\n");
}

TEST_F(QuoteCommand, BatchQuotesEveryLineAndReportsMalformedOnes) {
    const QByteArray input = "category,persons,arrival,departure\n"
                             "1,2,2016-07-10,2016-07-17\n"
                             "16,abc,2016-07-10,2016-07-17\r\n"
                             "1,2,2016-02-30,2016-03-01\n"
                             "1,2\n"
                             "17,2147483648,2016-07-10,2016-07-17\n"
                             "0,999,2016-07-01,2016-12-28";
    const CliResult result = Run({"quote", "--batch"}, input);
    // The exit code is 1 because some lines are malformed; refusals alone leave it at 0 (see the
    // test of well-formed lines).
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out,
              "category,persons,arrival,departure,nights,bruto,iva,total,error\n"
              "1,2,2016-07-10,2016-07-17,7,28.00,2.80,30.80,\n"
              "16,abc,2016-07-10,2016-07-17,,,,,"
              "Ingresar número de personas. No puede estar en blanco.\n"
              "1,2,2016-02-30,2016-03-01,,,,,línea 4: fecha de llegada no válida (AAAA-MM-DD)\n"
              "\"1,2\",,,,,,,,\"línea 5: se esperaban 4 campos "
              "(categoría,personas,llegada,salida) y hay 2\"\n"
              "17,2147483648,2016-07-10,2016-07-17,,,,,"
              "Ingresar número de personas. No puede estar en blanco.\n"
              "0,999,2016-07-01,2016-12-28,180,159340.50,15934.05,175274.55,\n");
}

// A batch of many megabytes, read and quoted in parts: every line answered in its place, and
// a malformed one named by its own number, wherever the parts begin and end.
TEST_F(QuoteCommand, ALargeBatchKeepsItsOrderAndItsLineNumbers) {
    const QByteArray stay = "1,2,2016-07-10,2016-07-17";
    const QByteArray quoted = stay + ",7,28.00,2.80,30.80,";
    constexpr int kLines = 400000;
    QByteArray input;
    QByteArray expected;
    for (int line = 1; line <= kLines; ++line) {
        // Every line whose number divides by 7919, and the last line, is "x". Without a header,
        // that line's number appears in its error.
        const bool malformed = line % 7919 == 0 || line == kLines;
        input += malformed ? QByteArray("x") : stay;
        expected += malformed ? "x,,,,,,,,\"línea " + QByteArray::number(line) +
                                    ": se esperaban 4 campos (categoría,personas,llegada,salida) "
                                    "y hay 1\""
                              : quoted;
        expected += '\n';
        if (line < kLines) {
            input += '\n'; // the last line ends without one
        }
    }
    const CliResult result = Run({"quote", "--batch"}, input);
    EXPECT_EQ(result.exitCode, 1);
    // Sizes are compared first, and equality goes through EXPECT_TRUE, so a mismatch does not
    // print two strings of many megabytes.
    ASSERT_EQ(result.out.size(), QString::fromUtf8(expected).size());
    EXPECT_TRUE(result.out == QString::fromUtf8(expected));
}

// However the input is cut into parts: a header only as the first line (a later one is a
// malformed line, wherever it falls), and a line longer than any part answered whole.
TEST_F(QuoteCommand, BatchPartsNeitherTakeAHeaderLateNorCutALine) {
    const QByteArray header = "category,persons,arrival,departure";
    const QByteArray stay = "1,2,2016-07-10,2016-07-17";
    const QByteArray quoted = stay + ",7,28.00,2.80,30.80,\n";
    struct Case {
        const char* what;
        QByteArray input;
        QByteArray expected;
    };
    Case headers{"a header on every line", header + "\n",
                 "category,persons,arrival,departure,nights,bruto,iva,total,error\n"};
    for (int line = 2; line <= 60000; ++line) {
        headers.input += header + "\n";
        headers.expected += header + ",,,,,línea " + QByteArray::number(line) +
                            ": la categoría no es un número entero\n";
    }
    const QByteArray longLine(3 << 20, 'x');
    const Case cases[] = {
        headers,
        {"a line of 3 MiB", stay + "\n" + longLine + "\n" + stay,
         quoted + longLine +
             ",,,,,,,,\"línea 2: se esperaban 4 campos (categoría,personas,llegada,salida) y "
             "hay 1\"\n" +
             quoted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CliResult result = Run({"quote", "--batch"}, c.input);
        EXPECT_EQ(result.exitCode, 1);
        ASSERT_EQ(result.out.size(), QString::fromUtf8(c.expected).size());
        EXPECT_TRUE(result.out == QString::fromUtf8(c.expected));
    }
}

// A well-formed line that is refused still succeeds: exit 0, with the refusal in the error column.
TEST_F(QuoteCommand, BatchOfWellFormedLinesSucceedsEvenWithRefusals) {
    const CliResult result =
        Run({"quote", "--batch"}, "1,2,2016-07-10,2016-07-17\n19,2,2016-07-10,2016-07-17\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "1,2,2016-07-10,2016-07-17,7,28.00,2.80,30.80,\n"
                          "19,2,2016-07-10,2016-07-17,,,,,Seleccionar establecimiento.\n");
}

TEST_F(QuoteCommand, RatesFollowTheStoredSettingUnlessTheOptionChooses) {
    struct Case {
        const char* what;
        // A stored 1 selects the rates in force, while 0, 2 or nothing stored selects the original
        // table; --rates overrides any stored value. In force, 7 nights for 2 persons at 4,00
        // gives 56,00 and IVA 5,60.
        std::optional<int> stored; // "Tarifas"; none: never written
        QStringList option;
        bool inForce;
    };
    // The cases without a stored value come first: the settings are never removed.
    const Case cases[] = {
        {"nothing stored", std::nullopt, {}, false},
        {"nothing stored, the law chosen", std::nullopt, {"--rates=vigentes"}, true},
        {"stored 0", 0, {}, false},
        {"stored 1", 1, {}, true},
        {"stored 1, the original table chosen", 1, {"--rates", "original"}, false},
        {"stored 2 is no rule", 2, {}, false},
        {"stored 0, the law chosen", 0, {"--rates", "vigentes"}, true},
    };
    const QString original = "Noches: 7\nTarifa: 2,00 €\nBruto: 28,00 €\nIVA: 2,80 €\n"
                             "Total: 30,80 €\n";
    const QString inForce = "Noches: 7\nTarifa: 4,00 €\nBruto: 56,00 €\nIVA: 5,60 €\n"
                            "Total: 61,60 €\n";
    const QByteArray line = "1,2,2026-07-10,2026-07-17";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings are only ever written, never removed, so the cases rely on the order above.
        if (c.stored) {
            SettingsStore("tasvel").WriteProfileInt(SettingsKey::Tarifas, *c.stored);
        }
        const CliResult single = Run(QStringList{"quote", "--category", "1", "--persons", "2"} +
                                     c.option + QStringList{"2026-07-10", "2026-07-17"});
        EXPECT_EQ(single.exitCode, 0) << single.err.toStdString();
        EXPECT_EQ(single.out, c.inForce ? inForce : original);

        const CliResult batch = Run(QStringList{"quote", "--batch"} + c.option, line + "\n");
        EXPECT_EQ(batch.exitCode, 0) << batch.err.toStdString();
        EXPECT_EQ(batch.out,
                  line + (c.inForce ? ",7,56.00,5.60,61.60,\n" : ",7,28.00,2.80,30.80,\n"));
    }
}

// Every stay of a large random batch, many of them across 1 January 2018 and the seasons'
// turns, against the law worked out night by night.
TEST_F(QuoteCommand, BatchUnderTheLawAgreesWithTheNightByNightReckoning) {
    // The fixed seed makes the same 5000 stays every run.
    std::mt19937_64 random(20260710);
    std::uniform_int_distribution<int> category(kFirstCategory, kLastCategory);
    std::uniform_int_distribution<std::int32_t> persons(1, 999);
    std::uniform_int_distribution<std::int32_t> nights(1, 180);
    const CalendarDate first = MakeDate(2016, 7, 1);
    std::uniform_int_distribution<int> arrivalDay(0, CountNights(first, MakeDate(2035, 12, 31)));
    // Every third stay arrives between 2017-07-05 and 2017-12-31. With up to 180 nights, many of
    // these run past 1 January 2018.
    std::uniform_int_distribution<int> beforeChange(CountNights(first, MakeDate(2017, 7, 5)),
                                                    CountNights(first, MakeDate(2017, 12, 31)));

    QByteArray input;
    QStringList expected;
    for (int i = 0; i < 5000; ++i) {
        const EstablishmentCategory c = category(random);
        const std::int32_t p = persons(random);
        const std::int32_t n = nights(random);
        const CalendarDate arrival =
            AddDays(first, i % 3 == 0 ? beforeChange(random) : arrivalDay(random));
        const QString stay = QStringLiteral("%1,%2,%3,%4")
                                 .arg(c)
                                 .arg(p)
                                 .arg(QString::fromStdString(FormatIsoDate(arrival)))
                                 .arg(QString::fromStdString(FormatIsoDate(AddDays(arrival, n))));
        const HandQuote hand = LawNightByNight(c, p, arrival, n);
        input += stay.toUtf8() + "\n";
        expected << QStringLiteral("%1,%2,%3,%4,%5,")
                        .arg(stay)
                        .arg(n)
                        .arg(QString::fromStdString(FormatAmount(hand.bruto)))
                        .arg(QString::fromStdString(FormatAmount(hand.iva)))
                        .arg(QString::fromStdString(FormatAmount(hand.total())));
    }
    const CliResult result = Run({"quote", "--batch", "--rates", "vigentes"}, input);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // SkipEmptyParts drops the empty piece after the final newline, so the count matches the 5000
    // expected lines.
    const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), expected.size());
    int mismatches = 0;
    // Reporting stops after 10 mismatches so a wholesale failure stays readable.
    for (qsizetype i = 0; i < lines.size() && mismatches < 10; ++i) {
        if (lines[i] != expected[i]) {
            ++mismatches;
            ADD_FAILURE() << "got " << lines[i].toStdString() << ", expected "
                          << expected[i].toStdString();
        }
    }
}

} // namespace
