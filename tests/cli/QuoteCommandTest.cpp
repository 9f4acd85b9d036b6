#include "tests/cli/CliProcess.h"

#include "settings/SettingsStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class QuoteCommand : public ::testing::Test {
  protected:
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
    const QStringList cases[] = {
        {"quote", "--category", "1", "--persons", "2", "2016-07-10"},
        {"quote", "--category", "1", "--persons", "2", "2016-02-30", "2016-03-02"},
        {"quote", "--category", "uno", "--persons", "2", "2016-07-10", "2016-07-17"},
        {"quote", "--colour", "2016-07-10", "2016-07-17"},
        {"quote", "--category"},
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

TEST_F(QuoteCommand, BatchOfWellFormedLinesSucceedsEvenWithRefusals) {
    const CliResult result =
        Run({"quote", "--batch"}, "1,2,2016-07-10,2016-07-17\n19,2,2016-07-10,2016-07-17\n");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "1,2,2016-07-10,2016-07-17,7,28.00,2.80,30.80,\n"
                          "19,2,2016-07-10,2016-07-17,,,,,Seleccionar establecimiento.\n");
}

} // namespace
