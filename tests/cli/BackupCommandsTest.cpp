// backup, backups and restore through the real tasvel-cli.
#include "tests/cli/CliTestSupport.h"

#include "settings/SettingsStore.h"

#ifndef _WIN32
#include "tests/support/FileModes.h"

#include <sys/stat.h>
#endif

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

using BackupCommands = CliTest;

// The daily copy's name for the machine's today, as tasvel-cli names it.
QString TodaysCopy(const QString& stem = QStringLiteral("datos")) {
    return stem + "_" + QDate::currentDate().toString(Qt::ISODate) + ".nxd";
}

// A register at `path` (its folder made) holding `stays` stays.
void MakeRegister(const QString& path, int stays) {
    QDir().mkpath(QFileInfo(path).path());
    RawExecute(path.toStdString(), CreateBaseTable().sql);
    for (int i = 0; i < stays; ++i) {
        RawExecute(path.toStdString(), "INSERT INTO base (ref) VALUES ('r')");
    }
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

// A file whose base is a view is no register: the restore refuses it, says why and replaces
// nothing, so the register is still listed afterwards.
TEST_F(BackupCommands, RestoreRefusesAFileThatIsNoRegister) {
    Sql("INSERT INTO base (ref) VALUES ('r')");
    RawExecute("vista.nxd", "CREATE VIEW base AS SELECT 1 AS x");

    const CliResult result = Run({"restore", "vista.nxd"});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "tasvel-cli restore: la copia no es válida: base es una vista, no la "
                          "tabla de estancias de un registro\n");
    EXPECT_EQ(Rows("SELECT count(*) FROM base"), (std::vector<QStringList>{{"1"}}));
    EXPECT_FALSE(QFileInfo::exists("copias"));
    const CliResult list = Run({"list", "--format", "csv"});
    EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
}

// Two registers, datos.nxd with three stays and otro.nxd with one, whose copies go to one
// folder: the one beside them, or the one the setting "Carpeta copias" names for registers in
// different folders. Backups, listings and restores are each of the register's own copies.
TEST_F(BackupCommands, TwoRegistersSharingAFolderOfCopiesKeepTheirCopiesApart) {
    const QString shared = QDir::current().absoluteFilePath("compartida");
    const struct {
        const char* name;
        QString datos;
        QString otro;
        QString setting;
        QString folder;
    } cases[]{
        {"copias beside both", "uno/datos.nxd", "uno/otro.nxd", "", "uno/copias"},
        {"one Carpeta copias", "dos/a/datos.nxd", "dos/b/otro.nxd", shared, shared},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore(QStringLiteral("tasvel"))
            .WriteProfileString(SettingsKey::CarpetaCopias, c.setting);
        MakeRegister(c.datos, 3);
        MakeRegister(c.otro, 1);
        const QString folder = QDir::current().absoluteFilePath(c.folder);
        const QString datosCopy = QDir(folder).filePath(TodaysCopy("datos"));
        const QString otroCopy = QDir(folder).filePath(TodaysCopy("otro"));

        const CliResult datosBackup = Run({"backup", "--db", c.datos});
        ASSERT_EQ(datosBackup.exitCode, 0) << datosBackup.err.toStdString();
        EXPECT_EQ(datosBackup.out, QDir::toNativeSeparators(datosCopy) + "\n");
        const CliResult otroBackup = Run({"backup", "--db", c.otro});
        ASSERT_EQ(otroBackup.exitCode, 0) << otroBackup.err.toStdString();
        EXPECT_EQ(otroBackup.out, QDir::toNativeSeparators(otroCopy) + "\n");

        const QString today = QDate::currentDate().toString("dd/MM/yyyy");
        const struct {
            QString registerPath;
            QString copy;
            const char* stays;
        } listings[]{{c.datos, datosCopy, "3"}, {c.otro, otroCopy, "1"}};
        for (const auto& listing : listings) {
            const CliResult list = Run({"backups", "--db", listing.registerPath});
            ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
            EXPECT_EQ(OutputLines(list.out),
                      QStringList({"fecha | bytes | estancias | copia",
                                   today + " | " + QString::number(QFileInfo(listing.copy).size()) +
                                       " | " + listing.stays + " | " +
                                       QDir::toNativeSeparators(listing.copy)}));
        }

        // datos.nxd loses its stays and gets them back from its copy, named as in the listing.
        RawExecute(c.datos.toStdString(), "DELETE FROM base");
        const CliResult restore = Run({"restore", "--db", c.datos, TodaysCopy("datos")});
        ASSERT_EQ(restore.exitCode, 0) << restore.err.toStdString();
        EXPECT_EQ(RawRows(c.datos.toStdString(), "SELECT count(*) FROM base"),
                  (std::vector<std::vector<std::string>>{{"3"}}));
        EXPECT_EQ(RawRows(c.otro.toStdString(), "SELECT count(*) FROM base"),
                  (std::vector<std::vector<std::string>>{{"1"}}));
        // The register restore kept is listed with datos.nxd's copies, not with otro.nxd's.
        EXPECT_EQ(OutputLines(Run({"backups", "--db", c.datos}).out).size(), 3);
        EXPECT_EQ(OutputLines(Run({"backups", "--db", c.otro}).out).size(), 2);
    }
}

#ifndef _WIN32
// What the commands write holds guests' names: a new register, a copy and its folder, the
// register kept by a restore and a PDF are readable by their owner only, whatever the umask
// lets others read. A register that exists keeps its mode.
TEST_F(BackupCommands, WhatTheCommandsWriteIsReadableByItsOwnerOnly) {
    const ScopedUmask umask(022);
    // datos.nxd, readable by everyone, as an earlier version made it.
    Sql("INSERT INTO base (ref) VALUES ('r')");
    ASSERT_TRUE(
        QFile::setPermissions("datos.nxd", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther));

    const QStringList commands[]{
        {"save", "--db", "nuevo.nxd", "--ref", "A-1", "--name", "Peña", "--persons", "2",
         "--category", "1", "2016-07-01", "2016-07-05"},
        {"backup", "--db", "nuevo.nxd"},
        {"restore", "--db", "nuevo.nxd", TodaysCopy("nuevo")},
        {"restore", "copias/" + TodaysCopy("nuevo")},
        {"receipt", "1", "--db", "nuevo.nxd", "--pdf", "recibo.pdf"},
        {"listing", "--db", "nuevo.nxd", "--pdf", "listado.pdf"},
    };
    for (const QStringList& command : commands) {
        const CliResult result = Run(command);
        ASSERT_EQ(result.exitCode, 0)
            << command.join(' ').toStdString() << ": " << result.err.toStdString();
    }
    const QStringList kept =
        QDir("copias").entryList({"*_antes_de_restaurar.nxd"}, QDir::Files, QDir::Name);
    ASSERT_EQ(kept.size(), 2);

    const struct {
        QString path;
        unsigned mode;
    } expected[]{
        {"nuevo.nxd", 0600u},
        {"copias", 0700u},
        {"copias/" + TodaysCopy("nuevo"), 0600u},
        {"copias/" + kept[0], 0600u}, // datos.nxd, kept
        {"copias/" + kept[1], 0600u}, // nuevo.nxd, kept
        {"datos.nxd", 0644u},         // restored into, its mode as it was
        {"recibo.pdf", 0600u},
        {"listado.pdf", 0600u},
    };
    for (const auto& file : expected) {
        EXPECT_EQ(PermissionBits(file.path), file.mode) << file.path.toStdString();
    }
}

// A symbolic link planted under the name a command writes is never written through: a PDF
// replaces the link with a file of the owner's only, a new register is refused, and so is a
// folder of copies that others may write to (they could swap a copy's temporary file).
TEST_F(BackupCommands, NothingIsWrittenThroughALinkPlantedUnderItsName) {
    const ScopedUmask umask(022);
    InsertRow("'A-1','Peña','2016-07-01','2016-07-05',2,2.0,16.0,1.6,17.6");
    ASSERT_TRUE(QDir().mkdir("ajena"));
    for (const char* name : {"recibo.pdf", "listado.pdf", "nuevo.nxd"}) {
        ASSERT_TRUE(QFile::link(QStringLiteral("ajena/") + name, name));
    }
    const struct {
        QStringList command;
        int exitCode;
        QString err; // part of stderr
    } cases[]{
        {{"receipt", "1", "--pdf", "recibo.pdf"}, 0, {}},
        {{"listing", "--pdf", "listado.pdf"}, 0, {}},
        {{"save", "--db", "nuevo.nxd", "--ref", "B", "--name", "Bea", "--persons", "1",
          "--category", "1", "2016-07-01", "2016-07-05"},
         1,
         "nuevo.nxd es un enlace simbólico"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.join(' ').toStdString());
        const CliResult result = Run(c.command);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(c.err)) << result.err.toStdString();
    }
    EXPECT_TRUE(QDir("ajena").isEmpty()) << QDir("ajena").entryList().join(' ').toStdString();
    for (const char* name : {"recibo.pdf", "listado.pdf"}) {
        EXPECT_FALSE(QFileInfo(name).isSymLink()) << name;
        EXPECT_EQ(PermissionBits(name), 0600u) << name;
    }

    for (const unsigned mode : {0777u, 0770u, 01777u}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(QDir().mkpath("copias"));
        ASSERT_EQ(chmod("copias", mode), 0);
        const CliResult backup = Run({"backup"});
        EXPECT_EQ(backup.exitCode, 1);
        EXPECT_TRUE(backup.err.contains("otros usuarios pueden escribir en la carpeta de copias"))
            << backup.err.toStdString();
        EXPECT_TRUE(QDir("copias").isEmpty());
    }
}
#endif

// Copies are of a register file: a register on a server is refused before anything is tried,
// and a file named like a connection string is copied as the file it is.
TEST_F(BackupCommands, ARegisterOnAServerIsCopiedByTheServersOwnMeans) {
    const QString server = QStringLiteral("host=/nonexistent dbname=registro");
    for (const QStringList& command :
         {QStringList{"backup", "--db", server}, QStringList{"backups", "--db", server},
          QStringList{"restore", "--db", server, TodaysCopy()}}) {
        const CliResult result = Run(command);
        EXPECT_EQ(result.exitCode, 1) << command.join(' ').toStdString();
        EXPECT_EQ(result.err, "tasvel-cli " + command[0] +
                                  ": un registro en un servidor se copia con las herramientas del "
                                  "servidor (pg_dump), o a un archivo con tasvel-cli copy\n");
    }
    EXPECT_FALSE(QFileInfo::exists("copias"));

    MakeRegister("dbname=registro", 2);
    const CliResult file = Run({"backup", "--db", "dbname=registro"});
    ASSERT_EQ(file.exitCode, 0) << file.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists("copias/" + TodaysCopy("dbname=registro")))
        << file.out.toStdString();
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
