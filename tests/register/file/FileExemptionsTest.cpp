// The exempt persons in a register file stay out of table base, so the programs that know only
// base (earlier versions) go on reading and writing the file as before.
#include "register/file/FileStayRegister.h"
#include "tests/register/file/RegisterTestSupport.h"
#include "tests/support/MoneyValues.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using Rows = std::vector<std::vector<std::string>>;

StayRecord Stay(const QString& nombre, CalendarDate llegada, std::int32_t pax,
                StayExemptions exemptions = {}) {
    StayRecord stay =
        NewStayRecord(u"R-"_s + nombre, nombre, llegada, AddDays(llegada, 2), pax, 2.0f,
                      {.nights = 2,
                       .bruto = Euros(4.0 * pax),
                       .iva = Euros(0.4 * pax),
                       .total = Euros(4.4 * pax)});
    stay.exemptions = std::move(exemptions);
    return stay;
}

class FileExemptionsTest : public ::testing::Test {
  protected:
    void Open() {
        stays_.Close();
        ASSERT_TRUE(stays_.Open(u"datos.nxd"_s));
        ASSERT_TRUE(stays_.PrepareStays(true, Keep()));
    }

    FailureReporter Keep() {
        return [this](const QString& message) { failures_ << message; };
    }

    ScopedTestDirectory directory_;
    FileStayRegister stays_;
    QStringList failures_;
};

TEST_F(FileExemptionsTest, AnEarlierVersionKnowingOnlyBaseReadsAndWritesTheFileAsBefore) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(stays_.Insert(Stay(u"Ana"_s, MakeDate(2016, 7, 1), 2), Keep()));
    ASSERT_TRUE(
        stays_.Insert(Stay(u"Bea"_s, MakeDate(2016, 7, 2), 2, {{2, 0, 0, 0}, u"L-7"_s}), Keep()));
    ASSERT_TRUE(stays_.Insert(Stay(u"Cid"_s, MakeDate(2016, 7, 3), 0, {{0, 1, 0, 0}, {}}), Keep()));
    stays_.Close();

    // The statements of a program that knows only base.
    const std::string select = "SELECT id,ref,nombre,llegada,salida,pax,precio,bruto,iva,total "
                               "FROM base";
    EXPECT_EQ(
        RawRows("datos.nxd", select),
        (Rows{{"1", "R-Ana", "Ana", "2016-07-01", "2016-07-03", "2", "2.0", "8.0", "0.8", "8.8"},
              {"2", "R-Bea", "Bea", "2016-07-02", "2016-07-04", "2", "2.0", "8.0", "0.8", "8.8"},
              {"3", "R-Cid", "Cid", "2016-07-03", "2016-07-05", "0", "2.0", "0.0", "0.0", "0.0"}}));
    // It renames a stay, deletes the last one and stores another, which takes the freed id.
    RawExecute("datos.nxd",
               "UPDATE base SET ref = 'B-2', nombre = 'Beatriz' where ID = 2;"
               "DELETE FROM base WHERE id=3;"
               "INSERT INTO base (ref,nombre,llegada,salida,pax,precio,bruto,iva,total) VALUES "
               "('D','Dan','2016-07-09','2016-07-10','1','2.0','2.0','0.2','2.2')");
    EXPECT_EQ(RawRows("datos.nxd", "SELECT id,nombre FROM base"),
              (Rows{{"1", "Ana"}, {"2", "Beatriz"}, {"3", "Dan"}}));
    EXPECT_EQ(RawRows("datos.nxd", "PRAGMA integrity_check"), (Rows{{"ok"}}));

    // Back in this version the stay that took the freed id has none, and the row left behind
    // is gone. A stay renamed by a program that knows nothing of the exemptions cannot be told
    // from another guest given its id: its exemptions are no longer shown with it either.
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(stays_.Exemptions(2, Keep()), StayExemptions{});
    EXPECT_EQ(stays_.Exemptions(3, Keep()), StayExemptions{});
    EXPECT_EQ(RawRows("datos.nxd", "SELECT id FROM exentos"), Rows{});
    EXPECT_EQ(RawRows("datos.nxd", "SELECT sql FROM sqlite_master WHERE name = 'base'"),
              (Rows{{"CREATE TABLE base (id INTEGER PRIMARY KEY,ref TEXT,nombre TEXT,"
                     "llegada DATE,salida DATE,pax INT,precio DOUBLE,bruto DOUBLE,iva DOUBLE,"
                     "total DOUBLE)"}}));
    EXPECT_TRUE(failures_.isEmpty()) << failures_.join(u'\n').toStdString();
}

// Another program deletes the last stay and a new one takes its id with the same dates: the
// exemptions written for the stay deleted are never shown with the new one, whether that
// program or this one stores it; a stay renamed here keeps its own.
TEST_F(FileExemptionsTest, ExemptionsLeftUnderAFreedIdAreNeverAnotherStays) {
    struct Case {
        const char* what;
        std::string storedElsewhere; // the new stay, stored by another program; else here
        StayRecord storedHere;
    };
    const std::vector<Case> cases{
        {"another guest of the group, by another program",
         "INSERT INTO base (ref,nombre,llegada,salida,pax,precio,bruto,iva,total) VALUES "
         "('R-Cid','Cid','2016-07-01','2016-07-03','2','2.0','8.0','0.8','8.8')",
         {}},
        {"another guest of the group, here", {}, Stay(u"Cid"_s, MakeDate(2016, 7, 1), 2)},
        {"the same guest without exemptions, here", {}, Stay(u"Bea"_s, MakeDate(2016, 7, 1), 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(u"datos.nxd"_s);
        ASSERT_NO_FATAL_FAILURE(Open());
        ASSERT_TRUE(
            stays_.Insert(Stay(u"Ana"_s, MakeDate(2016, 7, 1), 2, {{1, 0, 0, 0}, {}}), Keep()));
        ASSERT_TRUE(stays_.UpdateNames(1, u"R-Ana"_s, u"Ana María"_s, Keep()));
        ASSERT_TRUE(stays_.Insert(Stay(u"Bea"_s, MakeDate(2016, 7, 1), 2, {{2, 0, 0, 0}, u"L-7"_s}),
                                  Keep()));
        RawExecute("datos.nxd", "DELETE FROM base WHERE id=2");
        if (!c.storedElsewhere.empty()) {
            RawExecute("datos.nxd", c.storedElsewhere);
        } else {
            ASSERT_TRUE(stays_.Insert(c.storedHere, Keep()));
        }
        ASSERT_EQ(RawRows("datos.nxd", "SELECT id FROM base"), (Rows{{"1"}, {"2"}}));

        EXPECT_EQ(stays_.Exemptions(2, Keep()), StayExemptions{});
        const StayExemptions ana{{1, 0, 0, 0}, {}};
        EXPECT_EQ(stays_.ExemptionsOf(StayFilter::Every(), Keep()), (ExemptionsById{{1, ana}}));
        EXPECT_EQ(
            stays_.ExemptionsOf(
                StayFilter::Arrivals(MakeDate(2016, 7, 1), MakeDate(2016, 7, 1), u"a"_s), Keep()),
            (ExemptionsById{{1, ana}}));
        const StaySummary summary = stays_.Summary(StayFilter::Every(), Keep());
        ASSERT_EQ(summary.stays.RowCount(), 2u);
        EXPECT_EQ(summary.stays.CellText(0, StayList::Exentos), u"1"_s);
        EXPECT_EQ(summary.stays.CellText(1, StayList::Exentos), u"0"_s);
        stays_.Close();
    }
    EXPECT_TRUE(failures_.isEmpty()) << failures_.join(u'\n').toStdString();
}

// A table of exemptions as the previous version made it (the dates only): its rows are read as
// before and, once this version has opened the file, kept to their own stay; that version still
// reads and writes the table with its own statements.
TEST_F(FileExemptionsTest, ATableOfThePreviousVersionIsKeptToItsStaysAndStillServesThatVersion) {
    RawExecute("datos.nxd",
               "CREATE TABLE base (id INTEGER PRIMARY KEY,ref TEXT,nombre TEXT,llegada DATE,"
               "salida DATE,pax INT,precio DOUBLE,bruto DOUBLE,iva DOUBLE,total DOUBLE);"
               "INSERT INTO base VALUES (1,'A','Ana','2016-07-01','2016-07-03',2,2,8,0.8,8.8);"
               "INSERT INTO base VALUES (2,'B','Bea','2016-07-01','2016-07-03',2,2,8,0.8,8.8);"
               "CREATE TABLE exentos (id INTEGER PRIMARY KEY,llegada DATE,"
               "salida DATE,menores INT NOT NULL DEFAULT 0,salud INT NOT NULL DEFAULT 0,"
               "programa INT NOT NULL DEFAULT 0,fuerza_mayor INT NOT NULL DEFAULT 0,nota TEXT);"
               "INSERT INTO exentos VALUES (2,'2016-07-01','2016-07-03',1,0,0,0,'L-1')");
    ASSERT_NO_FATAL_FAILURE(Open());
    const StayExemptions bea{{1, 0, 0, 0}, u"L-1"_s};
    EXPECT_EQ(stays_.Exemptions(2, Keep()), bea);
    stays_.Close();

    RawExecute("datos.nxd",
               "DELETE FROM base WHERE id=2;"
               "INSERT INTO base (ref,nombre,llegada,salida,pax,precio,bruto,iva,total) VALUES "
               "('C','Cid','2016-07-01','2016-07-03','2','2.0','8.0','0.8','8.8')");
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(stays_.ExemptionsOf(StayFilter::Every(), Keep()), ExemptionsById{});

    // The previous version's own statements: it stores Ana's exemptions and reads them.
    ASSERT_TRUE(stays_.SetExemptions(1, bea, Keep()));
    stays_.Close();
    RawExecute("datos.nxd",
               "INSERT OR REPLACE INTO exentos (id,llegada,salida,menores,salud,programa,"
               "fuerza_mayor,nota) SELECT id,llegada,salida,0,3,0,0,'S-3' FROM base WHERE id=1");
    EXPECT_EQ(RawRows("datos.nxd",
                      "SELECT e.id,e.menores,e.salud,e.programa,e.fuerza_mayor,e.nota FROM exentos"
                      " e JOIN (SELECT id,llegada,salida FROM base) b ON b.id = e.id AND"
                      " b.llegada IS e.llegada AND b.salida IS e.salida"),
              (Rows{{"1", "0", "3", "0", "0", "S-3"}}));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(stays_.Exemptions(1, Keep()), (StayExemptions{{0, 3, 0, 0}, u"S-3"_s}));
    EXPECT_TRUE(failures_.isEmpty()) << failures_.join(u'\n').toStdString();
}

TEST_F(FileExemptionsTest, ARegisterWithoutExemptionsGetsNoTableForThem) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(stays_.Insert(Stay(u"Ana"_s, MakeDate(2016, 7, 1), 2), Keep()));
    ASSERT_EQ(stays_.Delete(1, Keep()), 1);
    EXPECT_EQ(RawRows("datos.nxd", "SELECT count(*) FROM sqlite_master WHERE name = 'exentos'"),
              (Rows{{"0"}}));
    EXPECT_TRUE(failures_.isEmpty()) << failures_.join(u'\n').toStdString();
}

TEST_F(FileExemptionsTest, ATableOfExemptionsMadeByHandIsToldOfAndTheStaysStillRead) {
    RawExecute("datos.nxd",
               "CREATE TABLE base (id INTEGER PRIMARY KEY,ref TEXT,nombre TEXT,llegada DATE,"
               "salida DATE,pax INT,precio DOUBLE,bruto DOUBLE,iva DOUBLE,total DOUBLE);"
               "INSERT INTO base VALUES (1,'A','Ana','2016-07-01','2016-07-03',2,2,8,0.8,8.8);"
               "CREATE TABLE exentos (id INTEGER PRIMARY KEY, cuantos INT, nota TEXT);"
               "INSERT INTO exentos VALUES (1, 4, 'a mano')");
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(stays_.ExemptionsProblem(),
              u"La tabla exentos del registro no es como la hace el programa (le falta llegada, "
              u"salida, menores, salud, programa, fuerza_mayor): las estancias se leen sin sus "
              u"exentos y no se pueden guardar exentos."_s);
    const StaySummary summary = stays_.Summary(StayFilter::Every(), Keep());
    ASSERT_EQ(summary.stays.RowCount(), 1u);
    EXPECT_EQ(summary.stays.CellText(0, StayList::Exentos), u"0"_s);
    EXPECT_TRUE(failures_.isEmpty()) << failures_.join(u'\n').toStdString();

    EXPECT_FALSE(
        stays_.Insert(Stay(u"Bea"_s, MakeDate(2016, 7, 2), 1, {{1, 0, 0, 0}, {}}), Keep()));
    EXPECT_EQ(failures_, QStringList{stays_.ExemptionsProblem()});
    EXPECT_TRUE(stays_.Insert(Stay(u"Cid"_s, MakeDate(2016, 7, 2), 1), Keep()));
    EXPECT_EQ(RawRows("datos.nxd", "SELECT nombre FROM base"), (Rows{{"Ana"}, {"Cid"}}));
    EXPECT_EQ(RawRows("datos.nxd", "SELECT * FROM exentos"), (Rows{{"1", "4", "a mano"}}));
}

} // namespace
