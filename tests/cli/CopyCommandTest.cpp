// copy between two register files through the real tasvel-cli; the server side of it is tried
// in tests/server.
#include "tests/cli/CliTestSupport.h"

#include <QFile>

#include <string>
#include <vector>

namespace {

class CopyCommand : public CliTest {
  protected:
    // Three stays whose ids have gaps, so a copy that renumbers shows.
    void SetUp() override {
        InsertRow("'R1','Ana','2016-07-01','2016-07-08',2,2.0,28.0,2.8,30.8");
        InsertRow("'R2','Bea','2016-09-30','2016-10-02',3,2.0,12.0,1.2,13.2");
        InsertRow("'R3','Carla','2016-10-01','2016-10-11',1,1.0,8.5,0.85,9.35");
        InsertRow("'R4','Dani','2016-12-31','2017-01-02',4,1.0,8.0,0.8,8.8");
        InsertRow("'R5','Eva','2017-01-01','2017-01-03',2,0.5,2.0,0.2,2.2");
        Sql("DELETE FROM base WHERE id IN (2, 4)");
    }

    std::vector<std::vector<std::string>> Stays(const QString& path) {
        return RawRows(path.toStdString(), "SELECT * FROM base ORDER BY id");
    }

    QString Register() const { return directory_.filePath("datos.nxd"); }
    QString Target() const { return directory_.filePath("otro.nxd"); }
};

TEST_F(CopyCommand, CopiesEveryStayWithItsIdToANewFile) {
    const CliResult result = Run({"copy", "datos.nxd", "otro.nxd"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, "copiadas 3 estancias\n");
    EXPECT_EQ(Stays(Target()), Stays(Register()));
}

TEST_F(CopyCommand, ATargetWithStaysTakesThemOnlyWithAppendUnderNewIds) {
    ASSERT_EQ(Run({"copy", "datos.nxd", "otro.nxd"}).exitCode, 0);

    const CliResult refused = Run({"copy", "datos.nxd", "otro.nxd"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("el destino ya tiene 3 estancias"))
        << refused.err.toStdString();
    EXPECT_EQ(Stays(Target()).size(), 3u) << "nothing copied";

    const CliResult appended = Run({"copy", "datos.nxd", "otro.nxd", "--append"});
    ASSERT_EQ(appended.exitCode, 0) << appended.err.toStdString();
    EXPECT_EQ(appended.out, "copiadas 3 estancias\n");
    EXPECT_EQ(
        RawRows(Target().toStdString(), "SELECT group_concat(id), group_concat(nombre) FROM "
                                        "(SELECT id, nombre FROM base ORDER BY id)"),
        (std::vector<std::vector<std::string>>{{"1,3,5,6,7,8", "Ana,Carla,Eva,Ana,Carla,Eva"}}));
}

// A target that does not keep what it was sent (a trigger of someone else's) is left as it
// was, and the message names the figure that differs with both values.
struct AlteredFigure {
    const char* trigger; // the body of an AFTER INSERT trigger on the target
    const char* message;
};

void PrintTo(const AlteredFigure& figure, std::ostream* out) {
    *out << figure.message;
}

class CopyIntoAnAlteringTarget : public CopyCommand,
                                 public ::testing::WithParamInterface<AlteredFigure> {};

TEST_P(CopyIntoAnAlteringTarget, KeepsNothingAndNamesTheFigure) {
    RawExecute(Target().toStdString(),
               std::string(CreateBaseTable().sql) +
                   "; CREATE TRIGGER otra_mano AFTER INSERT ON base BEGIN " + GetParam().trigger +
                   "; END");
    const CliResult result = Run({"copy", "datos.nxd", "otro.nxd"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, QStringLiteral("tasvel-cli copy: las cuentas no cuadran tras la copia, "
                                         "en %1 (no se ha copiado nada)\n")
                              .arg(QString::fromUtf8(GetParam().message)));
    EXPECT_TRUE(Stays(Target()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Figures, CopyIntoAnAlteringTarget,
    ::testing::Values(AlteredFigure{"DELETE FROM base WHERE id = NEW.id AND NEW.ref = 'R3'",
                                    "estancias: el destino tiene 2, se copiaron 3"},
                      AlteredFigure{"UPDATE base SET pax = pax + 1 WHERE id = NEW.id",
                                    "personas: el destino tiene 8, se copiaron 5"},
                      AlteredFigure{"UPDATE base SET bruto = bruto + 0.01 WHERE id = NEW.id",
                                    "bruto: el destino tiene 38,53 €, se copiaron 38,50 €"},
                      AlteredFigure{"UPDATE base SET iva = iva - 0.01 WHERE id = NEW.id",
                                    "IVA: el destino tiene 3,82 €, se copiaron 3,85 €"},
                      AlteredFigure{
                          "UPDATE base SET total = 0 WHERE id = NEW.id AND NEW.ref = 'R5'",
                          "total: el destino tiene 40,15 €, se copiaron 42,35 €"}));

// Amounts as older registers may hold them: three decimals, below zero, large, typed with a
// decimal comma. The copy holds them as the target stores them, with two decimals, and its
// check agrees with that.
TEST_F(CopyCommand, UnusualAmountsAreCopiedWithTwoDecimalsAndTheCheckAgrees) {
    Sql("DELETE FROM base");
    InsertRow("'A','Ana','2016-07-01','2016-07-05',2,2.0,16.126,1.613,17.739");
    InsertRow("'B','Bea','2016-07-01','2016-07-05',3,2.0,-3.333,-0.333,-3.666");
    InsertRow("'C','Cris','2016-07-01','2016-07-05',1,2.0,0.125,0.0125,0.1375");
    InsertRow("'D','Dan','2016-07-01','2016-07-05',1,2.0,1234567.891,123456.789,1358024.68");
    InsertRow("'E','Eva','2016-07-01','2016-07-05',1,2.0,'12,50','1,25','13,75'");
    const CliResult result = Run({"copy", "datos.nxd", "otro.nxd"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, "copiadas 5 estancias\n");
    EXPECT_EQ(RawRows(Target().toStdString(),
                      "SELECT id, bruto, iva, total FROM base WHERE ref <> 'C' ORDER BY id"),
              (std::vector<std::vector<std::string>>{{"1", "16.13", "1.61", "17.74"},
                                                     {"2", "-3.33", "-0.33", "-3.67"},
                                                     {"4", "1234567.89", "123456.79", "1358024.68"},
                                                     {"5", "12.0", "1.0", "13.0"}}));
}

// A stay the target could not hold stops the copy before anything is kept, and the message
// names it: its dates or persons first, then an amount that is no number of cents (not
// finite, or too large to be added up exactly), whichever stay of the part it is in.
TEST_F(CopyCommand, AStayTheTargetCouldNotHoldStopsTheCopyAndIsNamed) {
    const QString unstorable = QStringLiteral("la estancia %1 tiene un importe que no es un "
                                              "número que se pueda guardar");
    const QString undated =
        QStringLiteral("la estancia %1 no tiene número, fechas o personas válidos");
    struct Case {
        std::vector<std::string> changes;
        QString reason;
    };
    const Case cases[] = {
        {{"UPDATE base SET bruto = 1e15 WHERE id = 3"}, unstorable.arg(3)},
        {{"UPDATE base SET iva = -1e15 WHERE id = 5"}, unstorable.arg(5)},
        {{"UPDATE base SET total = 9e999 WHERE id = 1"}, unstorable.arg(1)},
        {{"UPDATE base SET bruto = 9e999 WHERE id = 1",
          "UPDATE base SET llegada = 'nada' WHERE id = 5"},
         undated.arg(5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changes.back());
        QFile::remove(Target());
        Sql("DELETE FROM base");
        Sql("INSERT INTO base VALUES (1,'R1','Ana','2016-07-01','2016-07-08',2,2.0,28.0,2.8,30.8),"
            "(3,'R3','Carla','2016-10-01','2016-10-11',1,1.0,8.5,0.85,9.35),"
            "(5,'R5','Eva','2017-01-01','2017-01-03',2,0.5,2.0,0.2,2.2)");
        for (const std::string& change : c.changes) {
            Sql(change);
        }
        const CliResult result = Run({"copy", "datos.nxd", "otro.nxd"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err,
                  QStringLiteral("tasvel-cli copy: %1 (no se ha copiado nada)\n").arg(c.reason));
        EXPECT_TRUE(Stays(Target()).empty());
    }
}

} // namespace
