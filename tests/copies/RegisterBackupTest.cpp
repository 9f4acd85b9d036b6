// Copies of the register: consistent while another connection writes, checked before they get
// a copy's name, named after their register and pruned without touching anything else in the
// folder, another register's copies least of all.
#include "copies/RegisterBackup.h"
#include "copies/CopyPruning.h"
#include "tests/register/file/RegisterTestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

using RawTable = std::vector<std::vector<std::string>>;

const CalendarDate kToday = MakeDate(2016, 7, 5);

// `count` stays arriving on 5 July 2016, inserted as pairs with the same reference.
std::string PairsOfStays(int pairs, const std::string& prefix) {
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(pairs) +
           ") INSERT INTO base (ref, nombre, llegada, salida, pax, precio, bruto, iva, total) "
           "SELECT '" +
           prefix +
           "-' || (i / 2), 'Huésped ' || i, '2016-07-05', '2016-07-08', 2, "
           "2.0, 12.0, 1.2, 13.2 FROM n";
}

class RegisterCopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RawExecute("datos.nxd", CreateBaseTable().sql + ";" + PairsOfStays(20000, "R"));
    }

    QString Folder() const { return directory_.filePath("copias"); }
    QStringList FolderFiles() const { return QDir(Folder()).entryList(QDir::Files); }

    ScopedTestDirectory directory_;
};

// Another connection inserts pairs of stays, each pair in one transaction with a reference of
// its own ("W<prefix>-<n>"), until told to stop.
class Inserter {
  public:
    explicit Inserter(std::string prefix)
        : prefix_(std::move(prefix)), thread_([this] { Run(); }) {}
    ~Inserter() {
        stop_ = true;
        thread_.join();
    }
    int Pairs() const { return pairs_; }
    // On a loaded machine the thread may start late: the copy begins once it writes.
    void WaitUntilWriting() const {
        while (pairs_ == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

  private:
    void Run() {
        sqlite3* connection = nullptr;
        sqlite3_open("datos.nxd", &connection);
        sqlite3_busy_timeout(connection, 10000);
        while (!stop_) {
            const std::string ref = "W" + prefix_ + "-" + std::to_string(pairs_.load());
            const std::string insert =
                "INSERT INTO base (ref, nombre, llegada, salida, pax) VALUES ('" + ref +
                "', 'Nuevo', '2016-07-05', '2016-07-06', 1);";
            if (sqlite3_exec(connection, ("BEGIN IMMEDIATE;" + insert + insert + "COMMIT;").c_str(),
                             nullptr, nullptr, nullptr) == SQLITE_OK) {
                ++pairs_;
            } else {
                sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        sqlite3_close(connection);
    }

    std::string prefix_;
    std::atomic<bool> stop_ = false;
    std::atomic<int> pairs_ = 0;
    std::thread thread_;
};

// The copy passes the integrity check and holds whole pairs, numbered without a gap, as many as
// the register held when it was taken.
void ExpectConsistentCopy(const CopyOutcome& outcome) {
    ASSERT_TRUE(outcome.made) << outcome.failure.toStdString();
    const std::string copy = outcome.path.toStdString();
    EXPECT_EQ(RawRows(copy, "PRAGMA integrity_check"),
              (std::vector<std::vector<std::string>>{{"ok"}}));
    const auto counts = RawRows(copy, "SELECT count(*), max(id) FROM base");
    EXPECT_EQ(counts[0][0], std::to_string(outcome.stays));
    EXPECT_EQ(counts[0][0], counts[0][1]) << "rows missing between others";
    EXPECT_TRUE(RawRows(copy, "SELECT ref FROM base WHERE ref LIKE 'W-%' GROUP BY ref "
                              "HAVING count(*) <> 2")
                    .empty())
        << "a pair cut in half";
}

TEST_F(RegisterCopyTest, ACopyTakenWhileAnotherConnectionInsertsIsWholeAndConsistent) {
    {
        // The window's way: a few pages at a time, the other program writing in between.
        Inserter inserter("a");
        inserter.WaitUntilWriting();
        RegisterCopyWriter writer("datos.nxd", Folder(), kToday);
        int steps = 0;
        for (RegisterCopyWriter::State state = writer.Step(8);
             state == RegisterCopyWriter::State::Copying ||
             state == RegisterCopyWriter::State::Busy;
             state = writer.Step(8)) {
            ++steps;
        }
        const int pairsDuring = inserter.Pairs();
        ASSERT_EQ(writer.Current(), RegisterCopyWriter::State::Copied)
            << writer.Failure().toStdString();
        EXPECT_GT(steps, 10);
        EXPECT_GT(pairsDuring, 0);
        ExpectConsistentCopy(PlaceCopy(writer.Written()));
    }
    {
        // The command line's way: one whole copy.
        Inserter inserter("b");
        inserter.WaitUntilWriting();
        const CopyOutcome outcome = MakeRegisterCopy("datos.nxd", Folder(), kToday);
        EXPECT_GT(inserter.Pairs(), 0);
        ExpectConsistentCopy(outcome);
        EXPECT_EQ(outcome.path, QDir(Folder()).filePath("datos_2016-07-05.nxd"));
    }
    EXPECT_EQ(FolderFiles(), QStringList({"datos_2016-07-05.nxd"}));
}

// Every write by another connection sends the copy back to its first page; a register written
// between every step of the copy, as on a slow disk, must still be copied, not begun forever.
TEST_F(RegisterCopyTest, ACopyRestartedByAWriteBetweenEveryStepStillEnds) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open("datos.nxd", &other), SQLITE_OK);
    RegisterCopyWriter writer("datos.nxd", Folder(), kToday);
    int steps = 0;
    for (RegisterCopyWriter::State state = writer.Step(8);
         (state == RegisterCopyWriter::State::Copying ||
          state == RegisterCopyWriter::State::Busy) &&
         steps < 2000;
         state = writer.Step(8)) {
        ++steps;
        ASSERT_EQ(sqlite3_exec(other,
                               "INSERT INTO base (ref, nombre, llegada, salida, pax) VALUES "
                               "('X', 'Nuevo', '2016-07-05', '2016-07-06', 1)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    sqlite3_close(other);
    ASSERT_EQ(writer.Current(), RegisterCopyWriter::State::Copied)
        << "still copying after " << steps << " steps";
    const CopyOutcome outcome = PlaceCopy(writer.Written());
    ASSERT_TRUE(outcome.made) << outcome.failure.toStdString();
    EXPECT_EQ(outcome.stays, 20000 + steps);
}

TEST_F(RegisterCopyTest, AFailedCopyLeavesNoFileUnderACopysName) {
    struct Case {
        const char* name;
        QString source;
        std::function<QString()> prepare; // gives the folder of copies
        const char* reason;
    };
    const std::vector<Case> cases{
        {"RegisterNoDatabase", "otro.nxd",
         [&] {
             QFile file("otro.nxd");
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray("no es una base de datos\n").repeated(400));
             return Folder();
         },
         "file is not a database"},
        {"FolderOnAMissingStick", "datos.nxd", [&] { return directory_.filePath("stick/copias"); },
         "no se puede crear la carpeta de copias"},
    };
    for (const Case& failing : cases) {
        SCOPED_TRACE(failing.name);
        const QString folder = failing.prepare();
        const CopyOutcome outcome = MakeRegisterCopy(failing.source, folder, kToday);
        EXPECT_FALSE(outcome.made);
        EXPECT_TRUE(outcome.failure.contains(failing.reason)) << outcome.failure.toStdString();
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    }
}

TEST_F(RegisterCopyTest, TheDaysCopyIsReplacedAndOldCopiesArePrunedButNothingElse) {
    QDir().mkdir(Folder());
    // Besides the register's kept registers and other files, the copies of other registers
    // sharing the folder: as old as the ones that go, and some with names much like its own.
    QStringList others{"datos_2016-01-01_101500_antes_de_restaurar.nxd", "notas.txt",
                       "datos_2015-01-01.nxd.999.tmp"};
    for (CalendarDate day = MakeDate(2015, 1, 1); day < MakeDate(2015, 1, 21);
         day = AddDays(day, 1)) {
        for (const char* stem : {"otro", "datos_old", "datos.db"}) {
            others << DailyCopyName(stem, day);
        }
    }
    for (const QString& name :
         QStringList{"datos_2016-07-05.nxd", "datos_2015-01-01.nxd", "datos_2016-06-30.nxd"} +
             others) {
        QFile file(QDir(Folder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const CopyOutcome outcome = MakeRegisterCopy("datos.nxd", Folder(), kToday);
    ASSERT_TRUE(outcome.made) << outcome.failure.toStdString();
    EXPECT_EQ(outcome.stays, 20000);
    EXPECT_EQ(RawRows(outcome.path.toStdString(), "SELECT count(*) FROM base")[0][0], "20000");
    // Fewer than 14 copies: only the ones beyond a year would go, and the newest 14 keep it.
    QStringList expected = others + QStringList{"datos_2015-01-01.nxd", "datos_2016-06-30.nxd",
                                                "datos_2016-07-05.nxd"};
    expected.sort();
    EXPECT_EQ(FolderFiles(), expected);

    // Fourteen newer copies push the one of January 2015 out; June's last copy stays.
    for (CalendarDate day = MakeDate(2016, 6, 1); day < MakeDate(2016, 6, 15);
         day = AddDays(day, 1)) {
        QFile file(QDir(Folder()).filePath(DailyCopyName("datos", day)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    PruneCopies(Folder(), "datos.nxd", kToday);
    EXPECT_FALSE(QFile::exists(QDir(Folder()).filePath("datos_2015-01-01.nxd")));
    EXPECT_TRUE(QFile::exists(QDir(Folder()).filePath("datos_2016-06-30.nxd")));
    EXPECT_FALSE(QFile::exists(QDir(Folder()).filePath("datos_2016-06-01.nxd")));
    for (const QString& other : others) {
        EXPECT_TRUE(QFile::exists(QDir(Folder()).filePath(other))) << other.toStdString();
    }
}

// The copy on closing is checked for its pages, trees and records only (PRAGMA quick_check), not
// for each index entry against its stay: a register whose arrival index no longer agrees with
// its table passes that check. Such a copy never replaces the day's copy, which passed the
// whole check: it goes beside it.
TEST_F(RegisterCopyTest, ACopyCheckedForItsStructureOnlyNeverReplacesTheDaysCopy) {
    RawExecute("datos.nxd", "CREATE INDEX base_llegada ON base(llegada)");
    const CopyOutcome good = MakeRegisterCopy("datos.nxd", Folder(), kToday);
    ASSERT_TRUE(good.made) << good.failure.toStdString();
    RawExecute("datos.nxd", "INSERT INTO base (ref, llegada) VALUES ('N', '2016-07-06')");
    // The index's entries are of llegada; the schema now says they are of salida.
    RawExecute("datos.nxd",
               "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = 'CREATE INDEX "
               "base_llegada ON base(salida)' WHERE name = 'base_llegada'");
    ASSERT_EQ(RawRows("datos.nxd", "PRAGMA quick_check"), RawTable{{"ok"}});
    ASSERT_NE(RawRows("datos.nxd", "PRAGMA integrity_check(1)"), RawTable{{"ok"}});
    const QString closingName = "datos_2016-07-05_cierre.nxd";

    const CopyOutcome whole = MakeRegisterCopy("datos.nxd", Folder(), kToday, CopyCheck::Whole);
    EXPECT_FALSE(whole.made);
    EXPECT_TRUE(whole.failure.contains("missing from index")) << whole.failure.toStdString();
    EXPECT_EQ(FolderFiles(), QStringList({"datos_2016-07-05.nxd"}));

    for (int closing = 1; closing <= 2; ++closing) {
        SCOPED_TRACE(closing);
        const CopyOutcome beside =
            MakeRegisterCopy("datos.nxd", Folder(), kToday, CopyCheck::Structure);
        ASSERT_TRUE(beside.made) << beside.failure.toStdString();
        EXPECT_EQ(beside.path, QDir(Folder()).filePath(closingName));
        EXPECT_EQ(beside.stays, 20001);
        EXPECT_EQ(RawRows(good.path.toStdString(), "PRAGMA integrity_check"), RawTable{{"ok"}});
        EXPECT_EQ(RawRows(good.path.toStdString(), "SELECT count(*) FROM base"),
                  RawTable{{"20000"}});
        EXPECT_EQ(FolderFiles(), QStringList({"datos_2016-07-05.nxd", closingName}));
    }
    // Listed as the day's copies, and pruned with the day's copy.
    const std::vector<CopyEntry> listed = ListCopies(Folder(), "datos.nxd");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1].path, QDir(Folder()).filePath(closingName));
    EXPECT_EQ(listed[1].date, kToday);
    for (CalendarDate day = AddDays(kToday, 1); day <= AddDays(kToday, 14); day = AddDays(day, 1)) {
        QFile file(DailyCopyPath(Folder(), "datos.nxd", day));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    PruneCopies(Folder(), "datos.nxd", AddDays(kToday, 14));
    EXPECT_FALSE(QFile::exists(good.path));
    EXPECT_FALSE(QFile::exists(QDir(Folder()).filePath(closingName)));

    // With no copy of the day to replace, it takes the day's name.
    const CalendarDate later = AddDays(kToday, 15);
    const CopyOutcome first = MakeRegisterCopy("datos.nxd", Folder(), later, CopyCheck::Structure);
    ASSERT_TRUE(first.made) << first.failure.toStdString();
    EXPECT_EQ(first.path, DailyCopyPath(Folder(), "datos.nxd", later));
}

// A copy interrupted more than a day ago left its temporary file: the register's own go, the
// ones of other registers are theirs to clear.
TEST_F(RegisterCopyTest, PruningClearsOnlyTheRegistersOwnInterruptedCopies) {
    QDir().mkdir(Folder());
    const QStringList own{"datos_2016-07-01.nxd.999.tmp",
                          "datos_2016-07-01_101500_antes_de_restaurar.nxd.999.tmp"};
    const QStringList others{"otro_2016-07-01.nxd.999.tmp", "datos_old_2016-07-01.nxd.999.tmp",
                             "datos.tmp", "datos_2016-07-01.tmp"};
    const QDateTime twoDaysAgo = QDateTime::currentDateTime().addDays(-2);
    for (const QString& name : own + others) {
        QFile file(QDir(Folder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.setFileTime(twoDaysAgo, QFileDevice::FileModificationTime));
    }
    PruneCopies(Folder(), "datos.nxd", kToday);
    QStringList left = others;
    left.sort();
    EXPECT_EQ(FolderFiles(), left);
}

// Two registers, "datos.nxd" with three stays and "otro.nxd" with one, whose copies share one
// folder: each is copied under its own name, and lists and prunes only its own copies.
TEST(RegisterCopies, TwoRegistersSharingAFolderOfCopiesNeverTakeEachOthersCopies) {
    ScopedTestDirectory directory;
    const QString folder = directory.filePath("copias");
    const struct {
        const char* path;
        int stays;
    } registers[]{{"datos.nxd", 3}, {"otro.nxd", 1}, {"datos_old.nxd", 2}};
    for (const auto& each : registers) {
        RawExecute(each.path, CreateBaseTable().sql);
        for (int i = 0; i < each.stays; ++i) {
            RawExecute(each.path, "INSERT INTO base (ref) VALUES ('r')");
        }
    }
    for (const auto& each : registers) {
        const CopyOutcome outcome = MakeRegisterCopy(each.path, folder, kToday);
        ASSERT_TRUE(outcome.made) << outcome.failure.toStdString();
        EXPECT_EQ(outcome.path, QDir(folder).filePath(CopyStem(each.path) + "_2016-07-05.nxd"));
        EXPECT_EQ(outcome.stays, each.stays);
        EXPECT_EQ(outcome.path, DailyCopyPath(folder, each.path, kToday));
    }
    // A copy an earlier version made of datos.nxd, recording nothing, is still one of its own.
    RawExecute(QDir(folder).filePath("datos_2016-06-30.nxd").toStdString(),
               CreateBaseTable().sql + "; INSERT INTO base (ref) VALUES ('antigua')");

    for (const auto& each : registers) {
        SCOPED_TRACE(each.path);
        const std::vector<CopyEntry> copies = ListCopies(folder, each.path);
        QStringList names;
        for (const CopyEntry& copy : copies) {
            names << QFileInfo(copy.path).fileName();
        }
        const QString stem = CopyStem(each.path);
        const QStringList expected =
            stem == "datos" ? QStringList{"datos_2016-06-30.nxd", "datos_2016-07-05.nxd"}
                            : QStringList{stem + "_2016-07-05.nxd"};
        EXPECT_EQ(names, expected);
        ASSERT_FALSE(copies.empty());
        EXPECT_EQ(copies.back().stays, each.stays);
        EXPECT_EQ(copies.back().date, kToday);
    }

    // Twenty days of copies of otro.nxd: pruning it leaves the other registers' copies.
    for (CalendarDate day = MakeDate(2016, 6, 1); day < MakeDate(2016, 6, 21);
         day = AddDays(day, 1)) {
        MakeRegisterCopy("otro.nxd", folder, day);
    }
    PruneCopies(folder, "otro.nxd", kToday);
    EXPECT_EQ(ListCopies(folder, "otro.nxd").size(), 14u);
    EXPECT_EQ(ListCopies(folder, "datos.nxd").size(), 2u);
    EXPECT_EQ(ListCopies(folder, "datos_old.nxd").size(), 1u);
}

// A copy records its register, table base left exactly as the register's, so a copy renamed by
// hand is still listed as its register's, and never pruned.
TEST(RegisterCopies, ACopyRecordsItsRegisterAndIsKnownByItWhenRenamed) {
    ScopedTestDirectory directory;
    const QString folder = directory.filePath("copias");
    for (const char* path : {"datos.nxd", "otro.nxd"}) {
        RawExecute(path, CreateBaseTable().sql + "; INSERT INTO base (ref) VALUES ('r')");
    }
    const CopyOutcome outcome = MakeRegisterCopy("datos.nxd", folder, MakeDate(2016, 7, 1));
    ASSERT_TRUE(outcome.made) << outcome.failure.toStdString();
    const std::string copy = outcome.path.toStdString();
    EXPECT_EQ(RawRows(copy, "SELECT registro, dia FROM tasvel_copia"),
              (std::vector<std::vector<std::string>>{{"datos.nxd", "2016-07-01"}}));
    const std::string baseSchema = "SELECT type, name, sql FROM sqlite_master "
                                   "WHERE tbl_name = 'base' ORDER BY name";
    EXPECT_EQ(RawRows(copy, baseSchema), RawRows("datos.nxd", baseSchema));

    const QString renamed = QDir(folder).filePath("antes de la inspección.nxd");
    ASSERT_TRUE(QFile::rename(outcome.path, renamed));
    const std::vector<CopyEntry> copies = ListCopies(folder, "datos.nxd");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].path, renamed);
    EXPECT_EQ(copies[0].date, MakeDate(2016, 7, 1));
    EXPECT_EQ(copies[0].stays, 1);
    EXPECT_TRUE(ListCopies(folder, "otro.nxd").empty());

    // Copied again: the copy of a copy records the register it was taken of.
    const CopyOutcome ofCopy = MakeRegisterCopy(renamed, folder, kToday);
    ASSERT_TRUE(ofCopy.made) << ofCopy.failure.toStdString();
    EXPECT_EQ(RawRows(ofCopy.path.toStdString(), "SELECT registro FROM tasvel_copia"),
              (std::vector<std::vector<std::string>>{{"antes de la inspección.nxd"}}));

    for (CalendarDate day = MakeDate(2015, 1, 1); day < MakeDate(2015, 1, 21);
         day = AddDays(day, 1)) {
        ASSERT_TRUE(MakeRegisterCopy("datos.nxd", folder, day).made);
    }
    PruneCopies(folder, "datos.nxd", kToday);
    EXPECT_TRUE(QFile::exists(renamed));
}

} // namespace
