// tasvel-cli on a register on a PostgreSQL server: desks saving at once, saves killed midway,
// and a register moved from a file to the server and back.
#include "tests/cli/CliProcess.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/reliability/KillBurst.h"
#include "tests/server/TestServer.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <iostream>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

using Rows = std::vector<std::vector<std::string>>;

class ServerCliTest : public ::testing::Test {
  protected:
    CliResult Run(const QStringList& arguments) {
        return RunCli(arguments, directory_.filePath(u"settings"_s));
    }

    ScopedTestDirectory directory_;
};

// One shell saving `saves` stays with tasvel-cli into `location`, references <prefix>-<n>; it
// goes on after a refused save and ends with 1 if there was one.
std::unique_ptr<QProcess> StartDesk(const QString& prefix, int saves, const QString& location,
                                    const QString& configHome) {
    auto shell = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CONFIG_HOME"_s, configHome);
    shell->setProcessEnvironment(environment);
    const QString script = QStringLiteral(
        "status=0; i=1; while [ $i -le %1 ]; do "
        "\"$0\" save --db \"$2\" --ref \"$1-$i\" --name Ana --persons 2 --category 1 "
        "2016-07-01 2016-07-05 >/dev/null || status=1; i=$((i + 1)); done; exit $status");
    shell->start(u"sh"_s, {u"-c"_s, script.arg(saves), QStringLiteral(TASVEL_CLI_PATH), prefix,
                           location});
    return shell;
}

TEST_F(ServerCliTest, FourDesksSavingAtOnceStoreEverySaveOnce) {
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
        ASSERT_TRUE(desk->waitForFinished(600000));
        EXPECT_EQ(desk->exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(desk->readAllStandardError()), u""_s);
    }
    const Rows refs = database.Rows(u"SELECT ref FROM base"_s);
    std::set<std::string> distinct;
    for (const auto& row : refs) {
        distinct.insert(row.at(0));
    }
    EXPECT_EQ(refs.size(), static_cast<std::size_t>(kDesks * kSavesEach));
    EXPECT_EQ(distinct.size(), refs.size());
}

TEST_F(ServerCliTest, SavesKilledAtRandomMomentsLoseNoAcknowledgedStay) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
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
    options.seed =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const KillBurstResult burst = RunKillBurst(options);

    RegisterContents contents;
    contents.integrity = "ok";
    for (const auto& row : database.Rows(u"SELECT ref, id FROM base WHERE ref <> 'primera'"_s)) {
        contents.idsByRef[row.at(0)].push_back(std::stoll(row.at(1)));
    }
    std::cout << "seed " << options.seed << "\n";
    PrintFigures(std::cout, burst, contents);
    EXPECT_EQ(LostAcknowledgements(burst, contents), std::vector<std::string>{});
    EXPECT_EQ(burst.failures, std::vector<std::string>{});
    EXPECT_GT(burst.killed, 0);
}

// Names as earlier installations wrote them (Windows-1252 bytes), and names no such byte can
// hold, in a file register moved to the server and back: every byte comes home.
TEST_F(ServerCliTest, ARegisterMovesToTheServerAndBackUnchanged) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    const std::string origin = directory_.filePath(u"origen.nxd"_s).toStdString();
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

    const CliResult there = Run({u"copy"_s, file, database.Connection()});
    EXPECT_EQ(there.exitCode, 0) << there.err.toStdString();
    EXPECT_EQ(there.out, u"copiadas 4 estancias\n"_s);
    const CliResult home = Run({u"copy"_s, database.Connection(), back});
    EXPECT_EQ(home.exitCode, 0) << home.err.toStdString();

    const std::string all = "SELECT id,ref,hex(nombre),llegada,salida,pax,precio,bruto,iva,total "
                            "FROM base ORDER BY id";
    EXPECT_EQ(RawRows(back.toStdString(), all), RawRows(origin, all));
    const CliResult listedHere = Run({u"list"_s, u"--db"_s, file});
    const CliResult listedThere = Run({u"list"_s, u"--db"_s, database.Connection()});
    EXPECT_EQ(listedThere.out, listedHere.out);
    EXPECT_TRUE(listedThere.out.contains(u"Œuvre €"_s)) << listedThere.out.toStdString();
    EXPECT_EQ(database.Rows(u"SELECT nombre FROM base WHERE id = 3"_s), (Rows{{"Peña"}}));
}

TEST_F(ServerCliTest, CopyRefusesATargetWithStaysUnlessAppendGivesThemNewIds) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    const QString file = directory_.filePath(u"datos.nxd"_s);
    for (const QString& name : {u"Ana"_s, u"Bea"_s}) {
        ASSERT_EQ(Run({u"save"_s, u"--db"_s, file, u"--ref"_s, name, u"--name"_s, name,
                       u"--persons"_s, u"2"_s, u"--category"_s, u"1"_s, u"2016-07-01"_s,
                       u"2016-07-05"_s})
                      .exitCode,
                  0);
    }
    ASSERT_EQ(Run({u"copy"_s, file, database.Connection()}).exitCode, 0);

    const CliResult refused = Run({u"copy"_s, file, database.Connection()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(u"el destino ya tiene 2 estancias"_s)) << refused.err.toStdString();
    EXPECT_EQ(database.Rows(u"SELECT count(*) FROM base"_s), (Rows{{"2"}}));

    const CliResult appended = Run({u"copy"_s, file, database.Connection(), u"--append"_s});
    EXPECT_EQ(appended.exitCode, 0) << appended.err.toStdString();
    EXPECT_EQ(database.Rows(u"SELECT id, nombre FROM base ORDER BY id"_s),
              (Rows{{"1", "Ana"}, {"2", "Bea"}, {"3", "Ana"}, {"4", "Bea"}}));

    const CliResult missing = Run({u"copy"_s, directory_.filePath(u"no.nxd"_s), database.Connection()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(u"origen: no existe el registro"_s)) << missing.err.toStdString();
}

} // namespace
