/*
 * Tests RegisterDatabase against a real file. Statements built by RegisterStatements store values
 * by SQLite's column affinities and read back as typed values and as text, and date ranges and
 * totals include both bounds. Every failure (a file that is not a database, a failed or closed
 * open, a lock held by another connection, bad SQL) makes Execute return false and hands SQLite's
 * message to the reporter. Most tests use the RegisterFileTest fixture, whose db_ is already open,
 * with its helpers Insert, Run and Rows. The lock tests open a raw sqlite3 connection on the same
 * file to act as another program.
 */
#include "register/file/RegisterDatabase.h"
#include "register/file/RegisterStatements.h"
#include "tests/register/file/RegisterTestSupport.h"
#include "tests/register/file/ShortLockWait.h"

#include <QFile>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

// Dates around July 2016, so that range tests have rows just outside both bounds (30 June, 1
// August) as well as on and between them.
const CalendarDate kJune30 = MakeDate(2016, 6, 30);
const CalendarDate kJuly1 = MakeDate(2016, 7, 1);
const CalendarDate kJuly15 = MakeDate(2016, 7, 15);
const CalendarDate kJuly31 = MakeDate(2016, 7, 31);
const CalendarDate kAugust1 = MakeDate(2016, 8, 1);

// Collects the failure texts handed to the reporter.
struct Reports {
    // The lambda captures this, so the Reports object must outlive every Execute call given this
    // reporter; messages are appended in the order they arrive.
    FailureReporter reporter() {
        return [this](const QString& message) { messages << message; };
    }
    QStringList messages;
};

// Takes column 0 of each row, which is id in the statements these tests pass it.
QStringList Ids(const std::vector<QStringList>& rows) {
    QStringList ids;
    for (const QStringList& row : rows) {
        ids << row.at(0);
    }
    return ids;
}

TEST_F(RegisterFileTest, OpenCreatesTheFileAndTheTableOnce) {
    EXPECT_TRUE(QFile::exists(directory_.filePath(u"datos.nxd"_s)));
    EXPECT_TRUE(Rows(SelectAllStays()).empty());
    Insert(u"A-1"_s, u"Ana"_s, kJuly1);
    db_.Close();

    // Running CreateBaseTable again on the reopened file keeps the stay inserted before, because
    // the statement is "if not exists".
    ASSERT_TRUE(db_.Open(u"datos.nxd"_s));
    Run(CreateBaseTable());
    EXPECT_EQ(Rows(SelectAllStays()).size(), 1u);
}

TEST(RegisterDatabase, AnExistingTableIsLeftAsItIs) {
    ScopedTestDirectory directory;
    // A table named base with another shape already exists: the "if not exists" statement
    // succeeds, reports nothing and leaves the schema text as it was.
    RawExecute("datos.nxd", "CREATE TABLE base (x TEXT)");
    RegisterDatabase db;
    ASSERT_TRUE(db.Open(u"datos.nxd"_s));
    Reports reports;
    EXPECT_TRUE(db.Execute(CreateBaseTable(), {}, reports.reporter()));
    EXPECT_TRUE(reports.messages.isEmpty());
    EXPECT_EQ(RawRows("datos.nxd", "SELECT sql FROM sqlite_master"),
              (std::vector<std::vector<std::string>>{{"CREATE TABLE base (x TEXT)"}}));
}

TEST_F(RegisterFileTest, InsertStayStoresEachValueWithItsColumnsAffinity) {
    Run(InsertStay(WorkedExample()));

    // InsertStay writes every value as quoted text ('2', '2.00'), and the column affinity converts
    // it. pax INT becomes integer and the DOUBLE columns become real. llegada and salida, declared
    // DATE, stay text because a date string is not a number. nombre holds the byte form bound by
    // InsertStay.
    EXPECT_EQ(RawRows("datos.nxd",
                      "SELECT typeof(id),typeof(ref),typeof(nombre),typeof(llegada),"
                      "typeof(salida),typeof(pax),typeof(precio),typeof(bruto),typeof(iva),"
                      "typeof(total),hex(nombre) FROM base"),
              (std::vector<std::vector<std::string>>{{"integer", "text", "text", "text", "text",
                                                      "integer", "real", "real", "real", "real",
                                                      "5065F161"}}));
    // The reals come back as SQLite writes them, so the stored 2.00 and 16.00 read as "2.0" and
    // "16.0".
    EXPECT_EQ(
        Rows(SelectStay(1)),
        (std::vector<QStringList>{{u"1"_s, u"A-12"_s, u"Peña"_s, u"2016-07-01"_s, u"2016-07-05"_s,
                                   u"2"_s, u"2.0"_s, u"16.0"_s, u"1.6"_s, u"17.6"_s}}));
}

TEST_F(RegisterFileTest, RowsGiveTypedValues) {
    // Insert's last argument is bruto: 12.5 lands in column 7, and by the totals below, iva is a
    // tenth of it.
    Insert(u"A-1"_s, u"Ana"_s, kJuly1, 3, 12.5);
    int seen = 0;
    EXPECT_TRUE(db_.Execute(SelectStay(1), [&](const RegisterRow& row) {
        ++seen;
        EXPECT_EQ(row.columnCount(), 10);
        EXPECT_EQ(row.type(0), RegisterValueType::Integer);
        EXPECT_EQ(row.integer(0), 1);
        EXPECT_EQ(row.type(2), RegisterValueType::Text);
        EXPECT_EQ(row.bytes(2), "Ana");
        EXPECT_EQ(row.type(5), RegisterValueType::Integer);
        EXPECT_EQ(row.integer(5), 3);
        EXPECT_EQ(row.type(7), RegisterValueType::Real);
        EXPECT_EQ(row.real(7), 12.5);
        EXPECT_EQ(row.text(7), u"12.5"_s);
    }));
    EXPECT_EQ(seen, 1);

    // min(llegada) over a non-empty table gives a non-null text date.
    EXPECT_TRUE(db_.Execute(SelectFirstArrival(), [&](const RegisterRow& row) {
        EXPECT_FALSE(row.isNull(0));
        EXPECT_EQ(row.text(0), u"2016-07-01"_s);
    }));
}

TEST_F(RegisterFileTest, TheIdOfADeletedLastRowIsGivenAgain) {
    Insert(u"A-1"_s, u"Ana"_s, kJuly1);
    Insert(u"A-2"_s, u"Bea"_s, kJuly1);
    EXPECT_EQ(Insert(u"A-3"_s, u"Cris"_s, kJuly1), 3);
    // id is INTEGER PRIMARY KEY without AUTOINCREMENT, so a new id is the current maximum plus
    // one. Deleting id 3, the last row, makes the next insert get 3 again.
    Run(DeleteStay(3));
    EXPECT_EQ(Ids(Rows(SelectAllStays())), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(Insert(u"A-4"_s, u"Dani"_s, kJuly1), 3);
}

TEST_F(RegisterFileTest, DeleteAndUpdateOfAMissingIdChangeNothing) {
    Insert(u"A-1"_s, u"Ana"_s, kJuly1);
    const auto before = Rows(SelectAllStays());
    // A WHERE that matches no row is not an error: Run succeeds and the table is unchanged.
    Run(DeleteStay(99));
    Run(UpdateStayNames(u"B"_s, u"Bea"_s, 99));
    EXPECT_EQ(Rows(SelectAllStays()), before);
}

TEST_F(RegisterFileTest, UpdateStayNamesChangesOnlyThatStaysNames) {
    Insert(u"A-1"_s, u"Ana"_s, kJuly1);
    Insert(u"A-2"_s, u"Bea"_s, kJuly15);
    // Only ref and nombre of id 2 change; its dates and amounts and the whole of row 1 keep their
    // values.
    Run(UpdateStayNames(u"B-2"_s, u"Beatriz"_s, 2));
    EXPECT_EQ(
        Rows(SelectAllStays()),
        (std::vector<QStringList>{{u"1"_s, u"A-1"_s, u"Ana"_s, u"2016-07-01"_s, u"2016-07-04"_s,
                                   u"2"_s, u"2.0"_s, u"16.0"_s, u"1.6"_s, u"17.6"_s},
                                  {u"2"_s, u"B-2"_s, u"Beatriz"_s, u"2016-07-15"_s, u"2016-07-18"_s,
                                   u"2"_s, u"2.0"_s, u"16.0"_s, u"1.6"_s, u"17.6"_s}}));
}

TEST_F(RegisterFileTest, SingleValueReaderKeepsTheLastValueOfColumnZero) {
    Insert(u"A-1"_s, u"Ana"_s, kJuly1, 2, 28.0);
    QString bruto, iva;
    // With bruto 28.0, iva is 2.8, and both are read back as SQLite's text of the real.
    EXPECT_TRUE(db_.Execute(SelectBruto(1), SingleValueReader(bruto)));
    EXPECT_TRUE(db_.Execute(SelectIva(1), SingleValueReader(iva)));
    EXPECT_EQ(bruto, u"28.0"_s);
    EXPECT_EQ(iva, u"2.8"_s);

    // No row matches id 2, so the reader never writes and the target keeps its previous value.
    QString untouched = u"before"_s;
    EXPECT_TRUE(db_.Execute(SelectBruto(2), SingleValueReader(untouched)));
    EXPECT_EQ(untouched, u"before"_s);

    // With several rows the reader overwrites on each one, so the last row's id, 2, remains.
    QString last = u"before"_s;
    Insert(u"A-2"_s, u"Bea"_s, kJuly15);
    EXPECT_TRUE(db_.Execute(SelectAllStays(), SingleValueReader(last)));
    EXPECT_EQ(last, u"2"_s);

    Run(DeleteStay(1));
    Run(DeleteStay(2));
    // On an empty table min(llegada) is SQL NULL, which the reader turns into an empty string.
    QString null = u"before"_s;
    EXPECT_TRUE(db_.Execute(SelectFirstArrival(), SingleValueReader(null)));
    EXPECT_EQ(null, u""_s);
}

TEST_F(RegisterFileTest, ArrivalsOnADayAreOnlyThoseArrivingThatDay) {
    // Departure defaults to three days after arrival. This stay runs from 30 June to 3 July and so
    // covers 1 July, but it is left out because only llegada is compared.
    Insert(u"A-1"_s, u"Ayer"_s, kJune30); // still staying on 1 July
    Insert(u"A-2"_s, u"Hoy"_s, kJuly1, 3, 12.5);
    Insert(u"A-3"_s, u"Mañana"_s, AddDays(kJuly1, 1));
    Insert(u"A-4"_s, u"Hoy también"_s, kJuly1);
    // These rows carry seven columns ending in total: 12.5 bruto plus 1.25 iva gives 13.75.
    EXPECT_EQ(Rows(SelectArrivalsOn(kJuly1)),
              (std::vector<QStringList>{{u"2"_s, u"A-2"_s, u"Hoy"_s, u"2016-07-01"_s,
                                         u"2016-07-04"_s, u"3"_s, u"13.75"_s},
                                        {u"4"_s, u"A-4"_s, u"Hoy también"_s, u"2016-07-01"_s,
                                         u"2016-07-04"_s, u"2"_s, u"17.6"_s}}));
}

TEST_F(RegisterFileTest, FirstArrivalAndLastDeparture) {
    // min and max over an empty table still yield one row, holding NULL.
    EXPECT_EQ(Rows(SelectFirstArrival()), (std::vector<QStringList>{{kNull}}));
    EXPECT_EQ(Rows(SelectLastDeparture()), (std::vector<QStringList>{{kNull}}));
    Insert(u"A-1"_s, u"Ana"_s, kJuly15);
    Insert(u"A-2"_s, u"Bea"_s, kJune30);
    Insert(u"A-3"_s, u"Cris"_s, kJuly31);
    EXPECT_EQ(Rows(SelectFirstArrival()), (std::vector<QStringList>{{u"2016-06-30"_s}}));
    // The latest arrival, 31 July, plus the three-day default stay gives 2016-08-03.
    EXPECT_EQ(Rows(SelectLastDeparture()), (std::vector<QStringList>{{u"2016-08-03"_s}}));
}

TEST_F(RegisterFileTest, TotalsOfNoRows) {
    // With no rows, count is 0 and sum(pax) is NULL, while total() gives 0.0, rounded to "0.0".
    const std::vector<QStringList> none{{u"0"_s, kNull, u"0.0"_s, u"0.0"_s, u"0.0"_s}};
    EXPECT_EQ(Rows(SelectTotals()), none);
    Insert(u"A-1"_s, u"Ana"_s, kAugust1);
    EXPECT_EQ(Rows(SelectTotalsBetween(kJuly1, kJuly31, u"")), none);
    EXPECT_EQ(Rows(SelectTotalsBetween(kJuly1, kJuly31, u"Ana")), none);
}

TEST_F(RegisterFileTest, RangesIncludeBothBoundsAndKeepIdOrder) {
    Insert(u"A-1"_s, u"Agosto"_s, kAugust1, 1, 1.0);
    Insert(u"A-2"_s, u"Fin"_s, kJuly31, 1, 10.1);
    Insert(u"A-3"_s, u"Junio"_s, kJune30, 1, 1.0);
    Insert(u"A-4"_s, u"Medio"_s, kJuly15, 2, 20.2);
    Insert(u"A-5"_s, u"Inicio"_s, kJuly1, 3, 0.3);

    // Both bounds are inclusive: ids 5 (1 July), 4 (15 July) and 2 (31 July) are in, while 3 (30
    // June) and 1 (1 August) are out.
    EXPECT_EQ(Ids(Rows(SelectStaysBetween(kJuly1, kJuly31, u""))),
              (QStringList{u"2"_s, u"4"_s, u"5"_s}));
    // Worked totals: pax 3+2+1 = 6, bruto 0.3+20.2+10.1 = 30.6, iva 3.06, total 33.66. The
    // statement rounds each sum to two places.
    EXPECT_EQ(Rows(SelectTotalsBetween(kJuly1, kJuly31, u"")),
              (std::vector<QStringList>{{u"3"_s, u"6"_s, u"30.6"_s, u"3.06"_s, u"33.66"_s}}));
    EXPECT_EQ(Ids(Rows(SelectStaysBetween(kJuly15, kJuly15, u""))), (QStringList{u"4"_s}));
    // Reversed bounds match nothing rather than failing.
    EXPECT_TRUE(Rows(SelectStaysBetween(kJuly31, kJuly1, u"")).empty());
    EXPECT_EQ(Ids(Rows(SelectAllStays())), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    EXPECT_EQ(Rows(SelectTotals()),
              (std::vector<QStringList>{{u"5"_s, u"8"_s, u"32.6"_s, u"3.26"_s, u"35.86"_s}}));
}

TEST(RegisterDatabase, AFileThatIsNotADatabaseFailsEveryStatementAndIsKept) {
    ScopedTestDirectory directory;
    const QByteArray content =
        QByteArray("Lista de huéspedes, no una base de datos.\n").repeated(50);
    {
        QFile file(u"datos.nxd"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    RegisterDatabase db;
    // Open succeeds on a file of plain text; the failure appears only when a statement runs.
    ASSERT_TRUE(db.Open(u"datos.nxd"_s));
    Reports reports;
    EXPECT_FALSE(db.Execute(CreateBaseTable(), {}, reports.reporter()));
    EXPECT_FALSE(db.Execute(SelectAllStays(), {}, reports.reporter()));
    StayRecord stay;
    stay.llegada = stay.salida = MakeDate(2016, 7, 1);
    EXPECT_FALSE(db.Execute(InsertStay(stay), {}, reports.reporter()));
    const QString notADatabase = QString::fromUtf8(sqlite3_errstr(SQLITE_NOTADB));
    // Each of the three statements reports SQLite's SQLITE_NOTADB text once.
    EXPECT_EQ(reports.messages, (QStringList{notADatabase, notADatabase, notADatabase}));
    EXPECT_TRUE(notADatabase.contains(u"not a database"_s));
    db.Close();
    QFile file(u"datos.nxd"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // None of the failed statements wrote to the file; its bytes are exactly as written.
    EXPECT_EQ(file.readAll(), content);
}

// Another program holds the write lock: the insert waits for it and, given up, fails with
// SQLite's text; it succeeds when tried again after the other program has committed, with both
// stays kept.
TEST_F(RegisterFileTest, ALockedFileFailsAfterTheWaitAndARetrySucceeds) {
    Insert(u"A-1"_s, u"Ana"_s, kJuly1);
    // Given up after a moment rather than the program's five seconds.
    const ShortLockWait shortWait;
    // db_ is reopened only once shortWait exists, so the connection that waits on the lock below
    // is one opened under the short wait.
    db_.Close();
    ASSERT_TRUE(db_.Open(u"datos.nxd"_s));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open("datos.nxd", &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once. Because the string ends without COMMIT, the
    // lock stays held until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(other,
                           "BEGIN IMMEDIATE; INSERT INTO base (ref,nombre) VALUES ('B-1','Otro')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    StayRecord stay;
    stay.ref = u"A-2"_s;
    stay.nombre = u"Bea"_s;
    stay.llegada = stay.salida = kJuly1;
    Reports reports;
    EXPECT_FALSE(db_.Execute(InsertStay(stay), {}, reports.reporter()));
    EXPECT_EQ(reports.messages, QStringList{u"database is locked"_s});
    EXPECT_EQ(Ids(Rows(SelectAllStays())), QStringList{u"1"_s}); // reading still works

    // Once the other connection has committed and closed, the same insert goes through and no
    // second message is reported.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(db_.Execute(InsertStay(stay), {}, reports.reporter()));
    EXPECT_EQ(reports.messages.size(), 1);
    QStringList names;
    for (const QStringList& row : Rows(SelectAllStays())) {
        names << row.at(2);
    }
    // In id order: Ana (1), then the other program's Otro (2), then Bea (3).
    EXPECT_EQ(names, (QStringList{u"Ana"_s, u"Otro"_s, u"Bea"_s}));
}

// Another program writing for a moment: the insert waits until it has committed and goes
// through without a report.
TEST_F(RegisterFileTest, AStatementWaitsForALockReleasedWithinTheWait) {
    Insert(u"A-1"_s, u"Ana"_s, kJuly1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open("datos.nxd", &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "BEGIN IMMEDIATE; INSERT INTO base (ref,nombre) VALUES ('B-1','Otro')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // This test has no ShortLockWait, so the 300 ms before COMMIT falls within db_'s usual wait
    // and the insert blocks until then.
    std::thread otherProgram([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });

    StayRecord stay;
    stay.ref = u"A-2"_s;
    stay.nombre = u"Bea"_s;
    stay.llegada = stay.salida = kJuly1;
    Reports reports;
    EXPECT_TRUE(db_.Execute(InsertStay(stay), {}, reports.reporter()));
    // The thread is joined before sqlite3_close, so the commit has finished before its connection
    // is closed.
    otherProgram.join();
    sqlite3_close(other);
    EXPECT_EQ(reports.messages, QStringList{});
    QStringList names;
    for (const QStringList& row : Rows(SelectAllStays())) {
        names << row.at(2);
    }
    EXPECT_EQ(names, (QStringList{u"Ana"_s, u"Otro"_s, u"Bea"_s}));
}

// A long write (a copy of many stays taken in) keeps its changes in memory until it commits:
// other desks go on reading the register meanwhile, and see the stays once it has committed.
TEST_F(RegisterFileTest, OtherDesksReadWhileALongWriteIsUnderWay) {
    Insert(u"A-1"_s, u"Ana"_s, kJuly1);
    const ShortLockWait shortWait;
    db_.Close();
    ASSERT_TRUE(db_.Open(u"datos.nxd"_s));
    RegisterDatabase otherDesk;
    ASSERT_TRUE(otherDesk.Open(u"datos.nxd"_s));
    const Statement count{"SELECT count(*) FROM base", {}};
    QString stays;

    // About 1 MB of names: a few hundred pages.
    Run({"BEGIN IMMEDIATE", {}});
    // The recursive query makes 2000 rows, each with printf('%.500c','n'), a 500-character name:
    // 2000 × 500 is 1,000,000 bytes.
    Run({"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
         "INSERT INTO base (ref,nombre,llegada,salida,pax,precio,bruto,iva,total) "
         "SELECT 'C-' || i, printf('%.500c', 'n'), '2016-07-01', '2016-07-02', 1, 2.0, 2.0, "
         "0.2, 2.2 FROM n",
         {}});
    Reports reports;
    // shortWait is in force, yet nothing is reported: the read does not wait on the open write.
    EXPECT_TRUE(otherDesk.Execute(count, SingleValueReader(stays), reports.reporter()));
    EXPECT_EQ(reports.messages, QStringList{});
    // The uncommitted 2000 rows are not yet visible, so the count is still 1.
    EXPECT_EQ(stays, u"1"_s);

    Run({"COMMIT", {}});
    EXPECT_TRUE(otherDesk.Execute(count, SingleValueReader(stays), reports.reporter()));
    // After COMMIT the other desk sees 1 + 2000 = 2001 stays.
    EXPECT_EQ(stays, u"2001"_s);
}

TEST(RegisterDatabase, AFailedOpenLeavesEveryStatementFailingCleanly) {
    ScopedTestDirectory directory;
    RegisterDatabase db;
    EXPECT_FALSE(db.Open(u"no/such/folder/datos.nxd"_s));
    // LastOpenError holds SQLite's own text for the failed open.
    EXPECT_EQ(db.LastOpenError(), u"unable to open database file"_s);
    EXPECT_FALSE(db.IsOpen());

    Reports reports;
    bool handled = false;
    // The row handler is never called. Only this call reports, because the DeleteStay call below
    // passes no reporter.
    EXPECT_FALSE(db.Execute(
        SelectAllStays(), [&](const RegisterRow&) { handled = true; }, reports.reporter()));
    EXPECT_FALSE(db.Execute(DeleteStay(1)));
    EXPECT_FALSE(handled);
    EXPECT_EQ(reports.messages, QStringList{u"unable to open database file"_s});
}

TEST(RegisterDatabase, StatementsOnAClosedRegisterFailWithAMessage) {
    ScopedTestDirectory directory;
    RegisterDatabase never;
    Reports reports;
    EXPECT_FALSE(never.Execute(SelectAllStays(), {}, reports.reporter()));

    RegisterDatabase closed;
    ASSERT_TRUE(closed.Open(u"datos.nxd"_s));
    closed.Close();
    EXPECT_FALSE(closed.Execute(CreateBaseTable(), {}, reports.reporter()));
    // A never-opened register and a closed one each report once, with the same non-empty message.
    ASSERT_EQ(reports.messages.size(), 2);
    EXPECT_FALSE(reports.messages.at(0).isEmpty());
    EXPECT_EQ(reports.messages.at(0), reports.messages.at(1));
}

TEST_F(RegisterFileTest, ASyntaxErrorIsReportedWithSqlitesText) {
    Reports reports;
    // The message is exactly SQLite's error text, with nothing added.
    EXPECT_FALSE(db_.Execute(Statement{"SELECT nada FROM base", {}}, {}, reports.reporter()));
    EXPECT_EQ(reports.messages, QStringList{u"no such column: nada"_s});
}

} // namespace
