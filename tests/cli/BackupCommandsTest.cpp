// backup, backups and restore through the real tasvel-cli.
#include "tests/cli/CliTestSupport.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

using BackupCommands = CliTest;

// The daily copy's name for the machine's today, as tasvel-cli names it.
QString TodaysCopy() {
    return "datos_" + QDate::currentDate().toString(Qt::ISODate) + ".nxd";
}

TEST_F(BackupCommands, BackupListRestoreRoundTrip) {
    for (int i = 0; i < 3; ++i) {
        Sql("INSERT INTO base (ref) VALUES ('r')");
    }
    const CliResult backup = Run({"backup"});
    ASSERT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    const QString copy = QDir::current().absoluteFilePath("copias/" + TodaysCopy());
    EXPECT_EQ(backup.out, QDir::toNativeSeparators(copy) + "\n");

    const CliResult list = Run({"backups"});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    EXPECT_EQ(OutputLines(list.out),
              QStringList({"fecha | bytes | estancias | copia",
                           QDate::currentDate().toString("dd/MM/yyyy") + " | " +
                               QString::number(QFileInfo(copy).size()) + " | 3 | " +
                               QDir::toNativeSeparators(copy)}));

    Sql("DELETE FROM base WHERE id = 2");
    // By its name in the folder of copies.
    const CliResult restore = Run({"restore", TodaysCopy()});
    ASSERT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    const QStringList lines = OutputLines(restore.out);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0],
              "Registro restaurado desde " + QDir::toNativeSeparators(copy) + ": 3 estancias");
    EXPECT_TRUE(lines[1].startsWith("El registro anterior se guardó en "))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith("_antes_de_restaurar.nxd")) << lines[1].toStdString();
    EXPECT_EQ(Rows("SELECT group_concat(id) FROM base"), (std::vector<QStringList>{{"1,2,3"}}));
    EXPECT_EQ(OutputLines(Run({"backups"}).out).size(), 3) << "the kept register is listed too";
}

TEST_F(BackupCommands, BackupToAnotherFolderAndOfAMissingRegister) {
    Sql("INSERT INTO base (ref) VALUES ('r')");
    QDir().mkdir("stick");
    const CliResult result = Run({"backup", "--to", "stick"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists("stick/" + TodaysCopy()));
    EXPECT_FALSE(QFileInfo::exists("copias"));

    const CliResult missing = Run({"backup", "--db", "falta.nxd"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith("tasvel-cli backup: no existe el registro"))
        << missing.err.toStdString();
}

TEST_F(BackupCommands, RestoreIsRefusedWhileAnotherProgramHoldsTheRegister) {
    Sql("INSERT INTO base (ref) VALUES ('r')");
    ASSERT_EQ(Run({"backup"}).exitCode, 0);
    Sql("INSERT INTO base (ref) VALUES ('s')");

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open("datos.nxd", &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const CliResult result = Run({"restore", "copias/" + TodaysCopy()});
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "tasvel-cli restore: el registro está en uso por otro programa; ciérrelo "
                          "y vuelva a intentarlo (no se ha cambiado nada)\n");
    EXPECT_EQ(Rows("SELECT count(*) FROM base"), (std::vector<QStringList>{{"2"}}));
    EXPECT_EQ(QDir("copias").entryList(QDir::Files), QStringList({TodaysCopy()}));
}

TEST_F(BackupCommands, HelpAndMalformedCommandLines) {
    for (const char* command : {"backup", "backups", "restore"}) {
        const CliResult help = Run({command, "--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.out.startsWith(QString("Uso: tasvel-cli ") + command)) << command;
    }
    EXPECT_TRUE(Run({"--help"}).out.contains("  restore   devuelve al registro"));
    for (const QStringList& malformed :
         {QStringList{"restore"}, QStringList{"restore", "a.nxd", "b.nxd"},
          QStringList{"backup", "--to"}, QStringList{"backups", "de-mas"}}) {
        const CliResult result = Run(malformed);
        EXPECT_EQ(result.exitCode, 2) << malformed.join(' ').toStdString();
    }
}

} // namespace
