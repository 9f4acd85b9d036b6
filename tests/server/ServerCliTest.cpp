// tasvel-cli on a register on a PostgreSQL server: desks saving at once, saves killed midway,
// and a register moved from a file to the server and back.
#include "tests/cli/CliProcess.h"
#include "tests/register/file/RegisterTestSupport.h"
#ifdef TASVEL_KILL_BURST
#include "tests/reliability/KillBurst.h"
#endif
#include "tests/server/CuttingProxy.h"
#include "tests/server/TestServer.h"
#include "tests/support/PlatformSkips.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <chrono>
#include <iostream>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

using Rows = std::vector<std::vector<std::string>>;

class ServerCliTest : public ::testing::Test {
  protected:
    // Every command line run points at the same settings directory inside the scratch directory,
    // so each run in a test sees the same settings as the shells started by StartDesk.
    CliResult Run(const QStringList& arguments) {
        return RunCli(arguments, directory_.filePath(u"settings"_s));
    }

    // Scratch directory of the test: it holds the settings directory and the file registers the
    // tests create.
    ScopedTestDirectory directory_;
};

// One shell saving `saves` stays with tasvel-cli into `location`, references <prefix>-<n>; it
// goes on after a refused save and ends with 1 if there was one.
std::unique_ptr<QProcess> StartDesk(const QString& prefix, int saves, const QString& location,
                                    const QString& configHome) {
    auto shell = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Pointing XDG_CONFIG_HOME at the test's settings directory makes the CLI runs inside the
    // shell read the same settings as Run.
    environment.insert(u"XDG_CONFIG_HOME"_s, configHome);
    shell->setProcessEnvironment(environment);
    // Under sh -c the first argument after the script becomes $0, so $0 is the CLI path, $1 the
    // prefix and $2 the register location; %1 is replaced by the number of saves. With saves 3 and
    // prefix D0, the references are D0-1, D0-2 and D0-3. Standard output is discarded, but
    // standard error stays on the process for the caller to read.
    const QString script = QStringLiteral(
        "status=0; i=1; while [ $i -le %1 ]; do "
        "\"$0\" save --db \"$2\" --ref \"$1-$i\" --name Ana --persons 2 --category 1 "
        "2016-07-01 2016-07-05 >/dev/null || status=1; i=$((i + 1)); done; exit $status");
    shell->start(u"sh"_s, {u"-c"_s, script.arg(saves), QStringLiteral(TASVEL_CLI_PATH), prefix,
                           location});
    // The shell is only started here; the caller must wait for it to finish and then read its exit
    // code and error output.
    return shell;
}

// Four shells save at the same moment into one server register. With 4 desks of 500 saves each,
// the base table must end with exactly 2000 rows and 2000 distinct references, so no save is lost
// and none is stored twice.
TEST_F(ServerCliTest, FourDesksSavingAtOnceStoreEverySaveOnce) {
    SKIP_ON_WINDOWS("the desks are loops of a POSIX shell");
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    constexpr int kDesks = 4;
    constexpr int kSavesEach = 500;
    std::vector<std::unique_ptr<QProcess>> desks;
    for (int desk = 0; desk < kDesks; ++desk) {
        desks.push_back(StartDesk(u"D%1"_s.arg(desk), kSavesEach, database.Connection(),
                                  directory_.filePath(u"settings"_s)));
    }
    for (auto& desk : desks) {
        // The limit is given in milliseconds: 600000 is ten minutes for 500 saves.
        ASSERT_TRUE(desk->waitForFinished(600000));
        EXPECT_EQ(desk->exitCode(), 0);
        // Empty error output means no save was refused along the way. The script still exits 0
        // only if every save succeeded.
        EXPECT_EQ(QString::fromUtf8(desk->readAllStandardError()), u""_s);
    }
    const Rows refs = database.Rows(u"SELECT ref FROM base"_s);
    std::set<std::string> distinct;
    for (const auto& row : refs) {
        distinct.insert(row.at(0));
    }
    // The first check finds lost or extra rows. The second finds a reference that is stored twice,
    // since the set keeps each reference once.
    EXPECT_EQ(refs.size(), static_cast<std::size_t>(kDesks * kSavesEach));
    EXPECT_EQ(distinct.size(), refs.size());
}

#ifdef TASVEL_KILL_BURST
TEST_F(ServerCliTest, SavesKilledAtRandomMomentsLoseNoAcknowledgedStay) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    // The stay "primera" is saved before the burst so the server table exists. The query at the
    // end leaves it out of the burst's results.
    ASSERT_EQ(Run({u"save"_s, u"--db"_s, database.Connection(), u"--ref"_s, u"primera"_s,
                   u"--name"_s, u"Ana"_s, u"--persons"_s, u"2"_s, u"--category"_s, u"1"_s,
                   u"2016-07-01"_s, u"2016-07-05"_s})
                  .exitCode,
              0);
    KillBurstOptions options;
    options.cliPath = TASVEL_CLI_PATH;
    options.directory = directory_.path().toStdString();
    options.registerLocation = database.Connection().toStdString();
    options.saves = 200;
    options.killShare = 0.3;
    // The seed comes from the clock, so each run kills at different moments. It is printed below,
    // so a failing run can be repeated with the same seed.
    options.seed =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const KillBurstResult burst = RunKillBurst(options);

    RegisterContents contents;
    contents.integrity = "ok";
    // Ids are grouped by reference, so a reference stored twice shows up as a list of two ids.
    for (const auto& row : database.Rows(u"SELECT ref, id FROM base WHERE ref <> 'primera'"_s)) {
        contents.idsByRef[row.at(0)].push_back(std::stoll(row.at(1)));
    }
    std::cout << "seed " << options.seed << "\n";
    PrintFigures(std::cout, burst, contents);
    EXPECT_EQ(LostAcknowledgements(burst, contents), std::vector<std::string>{});
    EXPECT_EQ(burst.failures, std::vector<std::string>{});
    // At least one kill must have happened; otherwise the burst tested nothing.
    EXPECT_GT(burst.killed, 0);
}
#endif

// Names as earlier installations wrote them (Windows-1252 bytes), and names no such byte can
// hold, in a file register moved to the server and back: every byte comes home.
TEST_F(ServerCliTest, ARegisterMovesToTheServerAndBackUnchanged) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    const std::string origin = directory_.filePath(u"origen.nxd"_s).toStdString();
    // The file register is written with raw SQL. It holds names cast from raw bytes, a reference
    // with a doubled quote (stored as C'3), an empty reference, a leap day and a name in Chinese
    // characters. The amounts are text such as '2.00'.
    RawExecute(origin,
               "CREATE TABLE base (id INTEGER PRIMARY KEY,ref TEXT,nombre TEXT,llegada DATE,"
               "salida DATE,pax INT,precio DOUBLE,bruto DOUBLE,iva DOUBLE,total DOUBLE);"
               "INSERT INTO base VALUES (3,'A-1',CAST(X'5065F161' AS TEXT),'2016-07-01',"
               "'2016-07-05',2,'2.00','16.00','1.60','17.60');"
               "INSERT INTO base VALUES (7,'B-2',CAST(X'8C757672652080' AS TEXT),'2016-07-02',"
               "'2016-07-12',3,'2.00','54.00','5.40','59.40');"
               "INSERT INTO base VALUES (8,'C''3',CAST(X'4EFAF1657A' AS TEXT),'2020-02-29',"
               "'2020-03-01',1,'4.00','4.00','0.40','4.40');"
               "INSERT INTO base VALUES (12,'',CAST('李小龙' AS TEXT),'2026-12-13',"
               "'2026-12-20',4,'1.00','28.00','2.80','30.80');");
    const QString file = QString::fromStdString(origin);
    const QString back = directory_.filePath(u"vuelta.nxd"_s);

    // The first copy goes from the file to the server and must report the 4 stays. The second
    // copies the server's contents into a new file.
    const CliResult there = Run({u"copy"_s, file, database.Connection()});
    EXPECT_EQ(there.exitCode, 0) << there.err.toStdString();
    EXPECT_EQ(there.out, u"copiadas 4 estancias\n"_s);
    const CliResult home = Run({u"copy"_s, database.Connection(), back});
    EXPECT_EQ(home.exitCode, 0) << home.err.toStdString();

    // hex(nombre) compares the names byte for byte, so any change of encoding on the way makes the
    // rows differ.
    const std::string all = "SELECT id,ref,hex(nombre),llegada,salida,pax,precio,bruto,iva,total "
                            "FROM base ORDER BY id";
    EXPECT_EQ(RawRows(back.toStdString(), all), RawRows(origin, all));
    const CliResult listedHere = Run({u"list"_s, u"--db"_s, file});
    const CliResult listedThere = Run({u"list"_s, u"--db"_s, database.Connection()});
    // The server's listing must read exactly like the file's listing. It must also show the text
    // expected for the second row's name.
    EXPECT_EQ(listedThere.out, listedHere.out);
    EXPECT_TRUE(listedThere.out.contains(u"Œuvre €"_s)) << listedThere.out.toStdString();
    // On the server, the name of id 3 must be stored as ordinary text.
    EXPECT_EQ(database.Rows(u"SELECT nombre FROM base WHERE id = 3"_s), (Rows{{"Peña"}}));
}

// Exempt persons travel with their stays, to the server and back.
TEST_F(ServerCliTest, ExemptPersonsMoveToTheServerAndBackWithTheirStays) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    const QString file = directory_.filePath(u"origen.nxd"_s);
    const QString back = directory_.filePath(u"vuelta.nxd"_s);
    // Three saves go under the same reference R. The first has no exempt persons. The second
    // exempts two "menores" and adds a note. The third has no paying persons, one "salud" and
    // three "fuerza-mayor".
    const QStringList saves[] = {
        {u"--persons"_s, u"2"_s},
        {u"--persons"_s, u"2"_s, u"--exempt"_s, u"menores=2"_s, u"--exempt-note"_s,
         u"Libro de familia"_s},
        {u"--persons"_s, u"0"_s, u"--exempt"_s, u"salud=1,fuerza-mayor=3"_s},
    };
    for (const QStringList& persons : saves) {
        const CliResult saved = Run(QStringList{u"save"_s, u"--db"_s, file, u"--ref"_s, u"R"_s,
                                                u"--name"_s, u"Ana"_s, u"--category"_s, u"1"_s} +
                                    persons + QStringList{u"2016-07-01"_s, u"2016-07-05"_s});
        ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    }
    const CliResult there = Run({u"copy"_s, file, database.Connection()});
    ASSERT_EQ(there.exitCode, 0) << there.err.toStdString();
    // Only the second and third stays (ids 2 and 3) get a row in exentos. Counts that were not
    // given are 0, and the third stay's missing note reads "<NULL>".
    EXPECT_EQ(
        database.Rows(u"SELECT id,menores,salud,programa,fuerza_mayor,nota FROM exentos "
                      u"ORDER BY id"_s),
        (Rows{{"2", "2", "0", "0", "0", "Libro de familia"}, {"3", "0", "1", "0", "3", "<NULL>"}}));
    const CliResult home = Run({u"copy"_s, database.Connection(), back});
    ASSERT_EQ(home.exitCode, 0) << home.err.toStdString();

    const std::string exempt =
        "SELECT id,llegada,salida,menores,salud,programa,fuerza_mayor,nota FROM exentos";
    // The exempt rows, with their dates, must come back into the second file unchanged.
    EXPECT_EQ(RawRows(back.toStdString(), exempt), RawRows(file.toStdString(), exempt));
    const CliResult listedHere = Run({u"list"_s, u"--db"_s, file, u"--format"_s, u"csv"_s});
    const CliResult listedThere = Run({u"list"_s, u"--db"_s, back, u"--format"_s, u"csv"_s});
    EXPECT_EQ(listedThere.out, listedHere.out);
    // The CSV listing uses semicolons, decimal commas and CRLF line ends, as the expected fragment
    // shows.
    EXPECT_TRUE(listedHere.out.contains(u";0,00;4\r\n"_s)) << listedHere.out.toStdString();
}

TEST_F(ServerCliTest, CopyRefusesATargetWithStaysUnlessAppendGivesThemNewIds) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    const QString file = directory_.filePath(u"datos.nxd"_s);
    // Two stays, Ana and Bea, are saved into the file. The first copy into the empty server takes
    // both.
    for (const QString& name : {u"Ana"_s, u"Bea"_s}) {
        ASSERT_EQ(Run({u"save"_s, u"--db"_s, file, u"--ref"_s, name, u"--name"_s, name,
                       u"--persons"_s, u"2"_s, u"--category"_s, u"1"_s, u"2016-07-01"_s,
                       u"2016-07-05"_s})
                      .exitCode,
                  0);
    }
    ASSERT_EQ(Run({u"copy"_s, file, database.Connection()}).exitCode, 0);

    // Copying again into a server that already holds stays is refused with exit 1. The message
    // gives the count, and the server still holds its 2 rows.
    const CliResult refused = Run({u"copy"_s, file, database.Connection()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(u"el destino ya tiene 2 estancias"_s)) << refused.err.toStdString();
    EXPECT_EQ(database.Rows(u"SELECT count(*) FROM base"_s), (Rows{{"2"}}));

    // With --append, the copies get new ids after the existing ones, in file order: Ana 3 and Bea
    // 4.
    const CliResult appended = Run({u"copy"_s, file, database.Connection(), u"--append"_s});
    EXPECT_EQ(appended.exitCode, 0) << appended.err.toStdString();
    EXPECT_EQ(database.Rows(u"SELECT id, nombre FROM base ORDER BY id"_s),
              (Rows{{"1", "Ana"}, {"2", "Bea"}, {"3", "Ana"}, {"4", "Bea"}}));

    // A source register that does not exist is refused with exit 1 and an error that names the
    // origin.
    const CliResult missing = Run({u"copy"_s, directory_.filePath(u"no.nxd"_s), database.Connection()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(u"origen: no existe el registro"_s)) << missing.err.toStdString();
}

// The table as its administrator makes it, with the program's own columns.
const QString kServerTable = QStringLiteral(
    "CREATE TABLE base (id bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"
    " ref text, nombre text, llegada date NOT NULL, salida date NOT NULL,"
    " pax integer NOT NULL, precio numeric(9,2) NOT NULL, bruto numeric(14,2) NOT NULL,"
    " iva numeric(14,2) NOT NULL, total numeric(14,2) NOT NULL)");

// This is the schema of the file register used for raw setup; its amounts are declared DOUBLE. The
// test for the altering server appends these rows.
constexpr const char* kFileTable =
    "CREATE TABLE base (id INTEGER PRIMARY KEY,ref TEXT,nombre TEXT,llegada DATE,salida DATE,"
    "pax INT,precio DOUBLE,bruto DOUBLE,iva DOUBLE,total DOUBLE);";

TEST_F(ServerCliTest, ACopyAppendedWhileADeskSavesAddsUpOrKeepsNothingAndNeverHoldsTheDeskUp) {
    SKIP_ON_WINDOWS("the desk is a loop of a POSIX shell");
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    const std::string origin = directory_.filePath(u"origen.nxd"_s).toStdString();
    // The recursive query makes 20000 rows, O-1 to O-20000. Pax is 1 + i % 4, so i = 1, 2, 3, 4
    // gives 2, 3, 4, 1. That is 10 for each group of four, and 50000 in all.
    RawExecute(origin, std::string(kFileTable) +
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 20000) INSERT INTO base (ref,nombre,llegada,salida,pax,"
                           "precio,bruto,iva,total) SELECT 'O-' || i, 'Origen', '2016-07-01', "
                           "'2016-07-05', 1 + i % 4, 2.0, 16.126, 1.6126, 17.7386 FROM n;");
    // This save makes the server table exist before the desk and the copy start.
    ASSERT_EQ(Run({u"save"_s, u"--db"_s, database.Connection(), u"--ref"_s, u"primera"_s,
                   u"--name"_s, u"Ana"_s, u"--persons"_s, u"2"_s, u"--category"_s, u"1"_s,
                   u"2016-07-01"_s, u"2016-07-05"_s})
                  .exitCode,
              0);
    constexpr int kDeskSaves = 40;
    const std::unique_ptr<QProcess> desk =
        StartDesk(u"D"_s, kDeskSaves, database.Connection(), directory_.filePath(u"settings"_s));
    // The test waits until the desk has stored at least one stay, so the copy starts while the
    // desk is still saving. The wait is at most 60 seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return database.Rows(u"SELECT count(*) FROM base WHERE ref LIKE 'D-%'"_s) !=
                   Rows{{"0"}};
        },
        60000));

    const CliResult copy =
        Run({u"copy"_s, QString::fromStdString(origin), database.Connection(), u"--append"_s});
    // All 40 desk saves must be stored and the desk must exit 0, whatever the copy did. The copy
    // must never make a desk save fail.
    ASSERT_TRUE(desk->waitForFinished(600000));
    EXPECT_EQ(desk->exitCode(), 0) << desk->readAllStandardError().toStdString();
    EXPECT_EQ(database.Rows(u"SELECT count(*) FROM base WHERE ref LIKE 'D-%'"_s),
              (Rows{{std::to_string(kDeskSaves)}}));
    const Rows copied = database.Rows(
        u"SELECT count(*), coalesce(sum(pax), 0), coalesce(sum(bruto), 0) FROM base WHERE ref LIKE 'O-%'"_s);
    // Either outcome is accepted. A successful copy holds all 20000 rows: pax 50000, and each
    // bruto of 16.126 stored as 16.13, giving 20000 × 16.13 = 322600.00. A failed copy must exit 1
    // and leave no O- row behind.
    if (copy.exitCode == 0) {
        EXPECT_EQ(copy.out, u"copiadas 20000 estancias\n"_s);
        EXPECT_EQ(copied, (Rows{{"20000", "50000", "322600.00"}}));
    } else {
        EXPECT_EQ(copy.exitCode, 1);
        EXPECT_TRUE(copy.err.contains(u"(no se ha copiado nada)"_s)) << copy.err.toStdString();
        EXPECT_EQ(copied, (Rows{{"0", "0", "0"}}));
    }
}

// One way the server can change rows as they arrive; message is the part of the copy's error that
// this change must produce.
struct AlteredFigure {
    const char* trigger; // the body of a BEFORE INSERT trigger on the server's table
    const char* message;
};

// GoogleTest uses this overload to print the parameter, so a failing case is named by its expected
// message.
void PrintTo(const AlteredFigure& figure, std::ostream* out) {
    *out << figure.message;
}

class CopyIntoAnAlteringServer : public ServerCliTest,
                                 public ::testing::WithParamInterface<AlteredFigure> {};

TEST_P(CopyIntoAnAlteringServer, KeepsNothingAndNamesTheFigure) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    // Admin returns an empty string on success. The table is made with the server's own schema,
    // then a function built from the parameter runs before each inserted row.
    ASSERT_EQ(database.Admin(kServerTable), u""_s);
    ASSERT_EQ(database.Admin(
                  u"CREATE FUNCTION otra_mano() RETURNS trigger LANGUAGE plpgsql AS "
                  "$$ BEGIN %1; RETURN NEW; END $$"_s.arg(QString::fromUtf8(GetParam().trigger))),
              u""_s);
    ASSERT_EQ(database.Admin(u"CREATE TRIGGER otra_mano BEFORE INSERT ON base FOR EACH ROW "
                             "EXECUTE FUNCTION otra_mano()"_s),
              u""_s);
    const std::string origin = directory_.filePath(u"origen.nxd"_s).toStdString();
    // Three stays give the figures the copy checks. Pax is 2 + 1 + 2 = 5. Bruto is 28.0 + 8.5 +
    // 2.0 = 38.50. IVA is 2.8 + 0.85 + 0.2 = 3.85. Total is 30.8 + 9.35 + 2.2 = 42.35.
    RawExecute(origin, std::string(kFileTable) +
                           "INSERT INTO base VALUES (1,'R1','Ana','2016-07-01','2016-07-08',2,2.0,"
                           "28.0,2.8,30.8);"
                           "INSERT INTO base VALUES (3,'R3','Carla','2016-10-01','2016-10-11',1,"
                           "1.0,8.5,0.85,9.35);"
                           "INSERT INTO base VALUES (5,'R5','Eva','2017-01-01','2017-01-03',2,0.5,"
                           "2.0,0.2,2.2);");
    const CliResult result =
        Run({u"copy"_s, QString::fromStdString(origin), database.Connection()});
    // The copy notices the mismatch after inserting, so it must exit 1 and the server table must
    // stay empty.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, u"tasvel-cli copy: las cuentas no cuadran tras la copia, en %1 (no se "
                          "ha copiado nada)\n"_s.arg(QString::fromUtf8(GetParam().message)));
    EXPECT_EQ(database.Rows(u"SELECT count(*) FROM base"_s), (Rows{{"0"}}));
}

// Each expected message follows from the sums above. Dropping R3 leaves 2 of 3 stays. Adding 1 to
// each pax gives 5 + 3 = 8. Adding 0.01 to each bruto gives 38.50 + 0.03 = 38.53. Taking 0.01 from
// each IVA gives 3.85 − 0.03 = 3.82. Zeroing R5's total gives 42.35 − 2.20 = 40.15.
INSTANTIATE_TEST_SUITE_P(
    Figures, CopyIntoAnAlteringServer,
    ::testing::Values(AlteredFigure{"IF NEW.ref = 'R3' THEN RETURN NULL; END IF",
                                    "estancias: el destino tiene 2, se copiaron 3"},
                      AlteredFigure{"NEW.pax := NEW.pax + 1",
                                    "personas: el destino tiene 8, se copiaron 5"},
                      AlteredFigure{"NEW.bruto := NEW.bruto + 0.01",
                                    "bruto: el destino tiene 38,53 €, se copiaron 38,50 €"},
                      AlteredFigure{"NEW.iva := NEW.iva - 0.01",
                                    "IVA: el destino tiene 3,82 €, se copiaron 3,85 €"},
                      AlteredFigure{"IF NEW.ref = 'R5' THEN NEW.total := 0; END IF",
                                    "total: el destino tiene 40,15 €, se copiaron 42,35 €"}));

TEST_F(ServerCliTest, UnusualAmountsReachTheServerWithTwoDecimalsAndTheCheckAgrees) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    const std::string origin = directory_.filePath(u"origen.nxd"_s).toStdString();
    // The amounts carry three decimals, are negative or large, or are text with a decimal comma.
    // Row C is left out of the comparison below, but the copy's own check must still pass with it
    // included.
    RawExecute(origin, std::string(kFileTable) +
                           "INSERT INTO base VALUES (1,'A','Ana','2016-07-01','2016-07-05',2,2.0,"
                           "16.126,1.613,17.739);"
                           "INSERT INTO base VALUES (2,'B','Bea','2016-07-01','2016-07-05',3,2.0,"
                           "-3.333,-0.333,-3.666);"
                           "INSERT INTO base VALUES (3,'C','Cris','2016-07-01','2016-07-05',1,2.0,"
                           "0.125,0.0125,0.1375);"
                           "INSERT INTO base VALUES (4,'D','Dan','2016-07-01','2016-07-05',1,2.0,"
                           "1234567.891,123456.789,1358024.68);"
                           "INSERT INTO base VALUES (5,'E','Eva','2016-07-01','2016-07-05',1,2.0,"
                           "'12,50','1,25','13,75');");
    const CliResult result =
        Run({u"copy"_s, QString::fromStdString(origin), database.Connection()});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, u"copiadas 5 estancias\n"_s);
    // 16.126 arrives as 16.13, -3.666 as -3.67 and 123456.789 as 123456.79. The comma texts
    // '12,50', '1,25' and '13,75' arrive as 12.00, 1.00 and 13.00.
    EXPECT_EQ(
        database.Rows(u"SELECT id, bruto, iva, total FROM base WHERE ref <> 'C' ORDER BY id"_s),
        (Rows{{"1", "16.13", "1.61", "17.74"},
              {"2", "-3.33", "-0.33", "-3.67"},
              {"4", "1234567.89", "123456.79", "1358024.68"},
              {"5", "12.00", "1.00", "13.00"}}));
}

TEST_F(ServerCliTest, ASaveWhoseAnswerIsLostIsTriedOnceMoreUnderItsKeyAndStoredOnce) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    // The skip comes after the server check, so a test with no server at all is handled by
    // REQUIRE_TEST_SERVER first.
    SKIP_WITHOUT_CUTTING_PROXY();
    CuttingProxy proxy(*server);
    ASSERT_TRUE(proxy.Listening());
    // Saves go through the proxy, which can drop the connection at a chosen point.
    const QString location = proxy.Connection(database.Name());
    const auto save = [&](const QString& ref) {
        return Run({u"save"_s, u"--db"_s, location, u"--ref"_s, ref, u"--name"_s, u"Ana"_s,
                    u"--persons"_s, u"2"_s, u"--category"_s, u"1"_s, u"2016-07-01"_s,
                    u"2016-07-05"_s});
    };
    ASSERT_EQ(save(u"R-1"_s).exitCode, 0);

    // The proxy drops the connection right after the server answers the next INSERT. The stay is
    // then stored, but the CLI never sees the answer.
    proxy.CutAfterAnswerTo("INSERT INTO base");
    // The save must still succeed with exactly one cut: the CLI reports record 2 and warns that
    // the stay was already stored.
    const CliResult result = save(u"R-2"_s);
    EXPECT_EQ(proxy.Cuts(), 1);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.startsWith(u"Registro: 2\n"_s)) << result.out.toStdString();
    EXPECT_TRUE(result.err.contains(u"la estancia ya estaba guardada"_s))
        << result.err.toStdString();
    // The second try did not store a second row: the register holds R-1 and R-2 once each.
    EXPECT_EQ(database.Rows(u"SELECT id, ref FROM base ORDER BY id"_s),
              (Rows{{"1", "R-1"}, {"2", "R-2"}}));
}

} // namespace
