// Restoring a copy as the register: checked first, refused while another program holds the
// register, and never without keeping the register it replaces.
#include "copies/RegisterRestore.h"
#include "copies/CopyConnection.h"
#include "copies/CopyPruning.h"
#include "copies/RegisterBackup.h"
#include "tests/register/file/RegisterTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

using RawTable = std::vector<std::vector<std::string>>;

const LocalDateTime kNow{MakeDate(2016, 7, 6), 10, 15, 0};

class RegisterRestoreTest : public RegisterFileTest {
  protected:
    void SetUp() override {
        RegisterFileTest::SetUp();
        Insert("A-1", "Ana", MakeDate(2016, 7, 1));
        Insert("B-2", "Bea", MakeDate(2016, 7, 2));
        const CopyOutcome outcome = MakeRegisterCopy("datos.nxd", Folder(), MakeDate(2016, 7, 5));
        ASSERT_TRUE(outcome.made) << outcome.failure.toStdString();
        copy_ = outcome.path;
        copied_ = Refs("datos.nxd");
        // Since the copy: one stay deleted, one added.
        Run({"DELETE FROM base WHERE ref = 'A-1'", {}});
        Insert("C-3", "Carla", MakeDate(2016, 7, 3));
        current_ = Refs("datos.nxd");
    }

    QString Folder() const { return directory_.filePath("copias"); }
    static RawTable Refs(const QString& path) {
        return RawRows(path.toStdString(), "SELECT id, ref FROM base ORDER BY id");
    }
    RestoreOutcome Restore(const QString& copy) {
        return RestoreRegister(copy, "datos.nxd", Folder(), kNow);
    }
    // The folder holds the daily copy and nothing was kept.
    void ExpectNothingKept() {
        EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList({"datos_2016-07-05.nxd"}));
    }

    QString copy_;
    RawTable copied_;
    RawTable current_;
};

TEST_F(RegisterRestoreTest, RoundTripKeepsTheReplacedRegisterAndAnOpenConnectionSeesTheCopy) {
    const RestoreOutcome outcome = Restore(copy_);

    ASSERT_TRUE(outcome.restored) << outcome.failure.toStdString();
    EXPECT_EQ(outcome.stays, 2);
    EXPECT_EQ(Refs("datos.nxd"), copied_);
    EXPECT_EQ(RawRows("datos.nxd", "PRAGMA integrity_check"), RawTable{{"ok"}});
    // The window's connection, open all along, reads the restored stays.
    EXPECT_EQ(Rows({"SELECT ref FROM base", {}}).size(), 2u);

    const QString kept = QDir(Folder()).filePath("datos_2016-07-06_101500_antes_de_restaurar.nxd");
    EXPECT_EQ(outcome.keptPath, kept);
    EXPECT_EQ(Refs(kept), current_);
    const std::optional<CopyName> keptName = ParseCopyName(QFileInfo(kept).fileName());
    ASSERT_TRUE(keptName);
    EXPECT_FALSE(keptName->daily) << "never pruned";
    EXPECT_EQ(Refs(copy_), copied_) << "the copy itself is left as it was";

    // A second restore in the same second keeps the register under a name of its own.
    const RestoreOutcome again = Restore(copy_);
    ASSERT_TRUE(again.restored);
    EXPECT_NE(again.keptPath, kept);
    EXPECT_TRUE(QFile::exists(kept));
}

// The copy records which register it was taken of; the register it is restored into is the
// register as it was, without that record, its schema that of the register copied.
TEST_F(RegisterRestoreTest, TheRestoredRegisterIsTheCopiedOneWithoutTheCopysRecord) {
    const std::string schema = "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name";
    const RawTable copiedSchema = RawRows("datos.nxd", schema);
    ASSERT_EQ(RawRows(copy_.toStdString(), "SELECT registro FROM tasvel_copia"),
              RawTable{{"datos.nxd"}});

    ASSERT_TRUE(Restore(copy_).restored);

    EXPECT_EQ(RawRows("datos.nxd", schema), copiedSchema);
    EXPECT_EQ(RawRows("datos.nxd", "PRAGMA integrity_check"), RawTable{{"ok"}});
    EXPECT_EQ(RawRows(copy_.toStdString(), "SELECT registro FROM tasvel_copia"),
              RawTable{{"datos.nxd"}});
}

// Another register restored from datos.nxd's copy is kept under its own name, among its own
// copies.
TEST_F(RegisterRestoreTest, TheReplacedRegisterIsKeptUnderItsOwnName) {
    RawExecute("otro.nxd", CreateBaseTable().sql + "; INSERT INTO base (ref) VALUES ('O-1')");

    const RestoreOutcome outcome = RestoreRegister(copy_, "otro.nxd", Folder(), kNow);

    ASSERT_TRUE(outcome.restored) << outcome.failure.toStdString();
    EXPECT_EQ(Refs("otro.nxd"), copied_);
    EXPECT_EQ(outcome.keptPath,
              QDir(Folder()).filePath("otro_2016-07-06_101500_antes_de_restaurar.nxd"));
    EXPECT_EQ(Refs(outcome.keptPath), (RawTable{{"1", "O-1"}}));
    ASSERT_EQ(ListCopies(Folder(), "otro.nxd").size(), 1u);
    EXPECT_EQ(ListCopies(Folder(), "otro.nxd")[0].path, outcome.keptPath);
    EXPECT_EQ(ListCopies(Folder(), "datos.nxd").size(), 1u);
}

// The kept register's new name reaches the disk before the register is overwritten: its folder
// is synced once it is named.
TEST_F(RegisterRestoreTest, TheFolderIsSyncedOnceTheReplacedRegisterIsKept) {
    QStringList synced;
    SetSyncObserverForTesting([&](const QString& path) { synced << path; });
    const RestoreOutcome outcome = Restore(copy_);
    SetSyncObserverForTesting({});

    ASSERT_TRUE(outcome.restored) << outcome.failure.toStdString();
    // Its file first, then the folder.
    qsizetype keptSynced = 0;
    while (keptSynced < synced.size() && !synced[keptSynced].contains("antes_de_restaurar")) {
        ++keptSynced;
    }
    bool folderSynced = false;
    for (qsizetype i = keptSynced + 1; i < synced.size(); ++i) {
        folderSynced = folderSynced || QDir(synced[i]) == QDir(Folder());
    }
    EXPECT_TRUE(folderSynced) << synced.join(' ').toStdString();
}

TEST_F(RegisterRestoreTest, RefusedWhileAnotherConnectionHoldsTheRegister) {
    for (const char* hold : {"BEGIN IMMEDIATE", "BEGIN; SELECT count(*) FROM base"}) {
        SCOPED_TRACE(hold);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open("datos.nxd", &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, hold, nullptr, nullptr, nullptr), SQLITE_OK);

        const RestoreOutcome outcome = Restore(copy_);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);

        EXPECT_FALSE(outcome.restored);
        EXPECT_TRUE(outcome.inUse);
        EXPECT_EQ(outcome.failure, "el registro está en uso por otro programa");
        EXPECT_EQ(Refs("datos.nxd"), current_);
        ExpectNothingKept();
    }
}

TEST_F(RegisterRestoreTest, ACopyThatIsNotSoundIsRefusedBeforeAnythingChanges) {
    QFile damaged(copy_);
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    // Page 2 (the table's first page) overwritten: the header still reads as a database.
    damaged.seek(4096);
    damaged.write(QByteArray(4096, '\x5a'));
    damaged.close();
    RawExecute("sin_tabla.nxd", "CREATE TABLE otra (x)");

    for (const QString& bad :
         {copy_, QStringLiteral("sin_tabla.nxd"), QStringLiteral("falta.nxd")}) {
        SCOPED_TRACE(bad.toStdString());
        const RestoreOutcome outcome = Restore(bad);
        EXPECT_FALSE(outcome.restored);
        EXPECT_FALSE(outcome.failure.isEmpty());
        EXPECT_EQ(Refs("datos.nxd"), current_);
    }
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList({"datos_2016-07-05.nxd"}));
}

// A file that is no register, though sound and with something called base, is refused with the
// reason before anything is kept or replaced: the programs could neither list nor save in it.
TEST_F(RegisterRestoreTest, AFileThatIsNoRegisterIsRefusedBeforeAnythingChanges) {
    const struct {
        const char* file;
        const char* sql;
        const char* failure;
    } cases[]{
        {"vista.nxd", "CREATE VIEW base AS SELECT 1 AS x",
         "la copia no es válida: base es una vista, no la tabla de estancias de un registro"},
        {"columnas.nxd", "CREATE TABLE base (id INTEGER PRIMARY KEY, ref TEXT, pax INT)",
         "la copia no es válida: a la tabla base le faltan columnas de un registro: nombre, "
         "llegada, salida, precio, bruto, iva, total"},
        {"indice.nxd", "CREATE TABLE otra (x); CREATE INDEX base ON otra (x)",
         "la copia no es válida: no tiene la tabla base de un registro"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        RawExecute(c.file, c.sql);
        const RestoreOutcome outcome = Restore(c.file);
        EXPECT_FALSE(outcome.restored);
        EXPECT_FALSE(outcome.inUse);
        EXPECT_EQ(outcome.failure, QString::fromUtf8(c.failure));
        EXPECT_EQ(Refs("datos.nxd"), current_);
        ExpectNothingKept();
    }
    // The register's columns in another order and another letter case are the register's.
    RawExecute("orden.nxd", "CREATE TABLE base (ID INTEGER PRIMARY KEY, Total DOUBLE, iva DOUBLE, "
                            "bruto DOUBLE, precio DOUBLE, pax INT, salida DATE, llegada DATE, "
                            "nombre TEXT, ref TEXT, nota TEXT)");
    EXPECT_TRUE(Restore("orden.nxd").restored);
}

// A register that sqlite3 or another tool put in SQLite's write-ahead log mode holds its latest
// stays in the log beside the file until the log is written into it. Whatever happens, none of
// them is lost: they are in the register, or in the register kept before the restore.
TEST_F(RegisterRestoreTest, StaysStillInTheWriteAheadLogAreNeverLost) {
    db_.Close();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open("datos.nxd", &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 50) INSERT INTO base (ref) SELECT 'W-' || i FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const RawTable withLog = Refs("datos.nxd");
    ASSERT_EQ(withLog.size(), current_.size() + 50);
    ASSERT_GT(QFileInfo("datos.nxd-wal").size(), 0);

    // Another program has the register open: it may read it at any moment.
    const RestoreOutcome refused = Restore(copy_);
    EXPECT_FALSE(refused.restored);
    EXPECT_TRUE(refused.inUse);
    EXPECT_EQ(refused.failure, "el registro está en uso por otro programa");
    EXPECT_EQ(Refs("datos.nxd"), withLog);
    ExpectNothingKept();

    // That program ended without writing the log into the file (a crash, a power cut): the log
    // is still beside the register, and SQLite reads the register through it.
    sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(other);
    ASSERT_GT(QFileInfo("datos.nxd-wal").size(), 0);

    const RestoreOutcome outcome = Restore(copy_);

    ASSERT_TRUE(outcome.restored) << outcome.failure.toStdString();
    EXPECT_EQ(Refs(outcome.keptPath), withLog);
    EXPECT_EQ(RawRows(outcome.keptPath.toStdString(), "PRAGMA journal_mode"), RawTable{{"delete"}})
        << "the kept register is whole in its own file";
    EXPECT_EQ(RawRows(outcome.keptPath.toStdString(), "PRAGMA integrity_check"), RawTable{{"ok"}});
    EXPECT_FALSE(QFile::exists("datos.nxd-wal")) << "no log left to be read over the register";
    EXPECT_EQ(Refs("datos.nxd"), copied_);
    EXPECT_EQ(RawRows("datos.nxd", "PRAGMA integrity_check"), RawTable{{"ok"}});
}

TEST_F(RegisterRestoreTest, ARegisterThatIsNoDatabaseIsKeptAsItWasAndReplaced) {
    db_.Close();
    const QByteArray document = QByteArray("Lista de huéspedes\r\n").repeated(500);
    QFile file("datos.nxd");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(document);
    file.close();

    const RestoreOutcome outcome = Restore(copy_);

    ASSERT_TRUE(outcome.restored) << outcome.failure.toStdString();
    EXPECT_EQ(Refs("datos.nxd"), copied_);
    QFile kept(outcome.keptPath);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), document);
}

} // namespace
