// The register's copies as the main window makes them: once on the first start of a day, after
// the window is shown, and on closing after stays were saved.
#include "copies/RegisterBackup.h"
#include "register/file/RegisterStatements.h"
#include "tests/register/file/RegisterTestSupport.h"
#include "tests/support/UserInput.h"
#include "tests/ui/support/MainWindowFixture.h"
#include "ui/mainwindow/AutomaticCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

namespace {

class MainWindowCopiesTest : public MainWindowTest {
  protected:
    MainWindowCopiesTest() {
        SetAutomaticCopiesForTesting(true);
        StoreEstablishment();
        AddStays(2);
    }

    static void AddStays(int count) {
        RawExecute("datos.nxd", CreateBaseTable().sql);
        for (int i = 0; i < count; ++i) {
            RawExecute("datos.nxd", "INSERT INTO base (ref, nombre, llegada, salida, pax) VALUES "
                                    "('R', 'Ana', '2016-07-05', '2016-07-08', 2)");
        }
    }

    static QStringList CopyFiles() { return QDir("copias").entryList(QDir::Files); }
    static std::string StaysIn(const QString& copy) {
        return RawRows(("copias/" + copy).toStdString(), "SELECT count(*) FROM base")[0][0];
    }
};

TEST_F(MainWindowCopiesTest, TheFirstStartOfADayMakesOneCopyAndASecondStartNone) {
    Start();
    EXPECT_TRUE(Window().isVisible());
    SettleCopies();
    EXPECT_EQ(CopyFiles(), QStringList({"datos_2016-07-05.nxd"}));
    EXPECT_EQ(StaysIn("datos_2016-07-05.nxd"), "2");
    window_.reset();

    // Another program adds a stay; the same day's second start copies nothing.
    AddStays(1);
    Start();
    SettleCopies();
    EXPECT_EQ(CopyFiles(), QStringList({"datos_2016-07-05.nxd"}));
    EXPECT_EQ(StaysIn("datos_2016-07-05.nxd"), "2");
    window_.reset();

    // The next day's first start makes that day's copy.
    SetToday(AddDays(kToday, 1));
    Start();
    SettleCopies();
    EXPECT_EQ(CopyFiles(), QStringList({"datos_2016-07-05.nxd", "datos_2016-07-06.nxd"}));
    EXPECT_EQ(StaysIn("datos_2016-07-06.nxd"), "3");
    EXPECT_TRUE(ops_.Boxes().empty());
}

// The copy on closing, which the clerk waits for, is not checked index entry by index entry as
// the day's first copy is: it goes beside the day's copy, never in its place.
TEST_F(MainWindowCopiesTest, ClosingAfterASaveCopiesBesideTheDaysCopyAndClosingUnchangedDoesNot) {
    Start();
    SettleCopies();
    FillStay("N-1", "Nuevo", "2");
    Click(Button("calcularButton"));
    Click(Button("guardarButton"));
    EXPECT_TRUE(Window().close());
    EXPECT_EQ(CopyFiles(), QStringList({"datos_2016-07-05.nxd", "datos_2016-07-05_cierre.nxd"}));
    EXPECT_EQ(StaysIn("datos_2016-07-05.nxd"), "2");
    EXPECT_EQ(StaysIn("datos_2016-07-05_cierre.nxd"), "3");
    window_.reset();

    ASSERT_TRUE(QFile::remove("copias/datos_2016-07-05.nxd"));
    ASSERT_TRUE(QFile::remove("copias/datos_2016-07-05_cierre.nxd"));
    SetToday(kToday); // the same day: the start finds no copy and makes one
    Start();
    SettleCopies();
    const QDateTime made = QFileInfo("copias/datos_2016-07-05.nxd").lastModified();
    QTest::qWait(20);
    EXPECT_TRUE(Window().close());
    EXPECT_EQ(QFileInfo("copias/datos_2016-07-05.nxd").lastModified(), made)
        << "nothing saved: no closing copy";
    EXPECT_EQ(CopyFiles(), QStringList({"datos_2016-07-05.nxd"}));
    EXPECT_TRUE(ops_.Boxes().empty());
}

// Another register's copies share the folder, today's among them (a script ran
// `tasvel-cli backup --db otro.nxd`): the window still makes its own copy of today, and its
// pruning leaves the other register's copies alone.
TEST_F(MainWindowCopiesTest, AnotherRegistersCopiesNeitherStandForItsOwnNorArePruned) {
    RawExecute("otro.nxd", CreateBaseTable().sql + "; INSERT INTO base (ref) VALUES ('O')");
    const CopyOutcome copy = MakeRegisterCopy("otro.nxd", "copias", kToday);
    ASSERT_TRUE(copy.made) << copy.failure.toStdString();
    for (CalendarDate day = AddDays(kToday, -30); day < kToday; day = AddDays(day, 1)) {
        ASSERT_TRUE(QFile::copy(copy.path, DailyCopyPath("copias", "otro.nxd", day)));
    }
    QStringList others = CopyFiles();
    ASSERT_EQ(others.size(), 31);

    Start();
    SettleCopies();

    QStringList expected = others << "datos_2016-07-05.nxd";
    expected.sort();
    EXPECT_EQ(CopyFiles(), expected);
    EXPECT_EQ(StaysIn("datos_2016-07-05.nxd"), "2");
    EXPECT_EQ(StaysIn("otro_2016-07-05.nxd"), "1");
    EXPECT_TRUE(ops_.Boxes().empty());
}

// The setting "Carpeta copias" sends the copies to another folder, a stick say.
TEST_F(MainWindowCopiesTest, TheSettingNamesTheFolderOfCopies) {
    QDir().mkdir("stick");
    StoreSettings({{"Carpeta copias", dir_.filePath("stick")}});
    Start();
    SettleCopies();
    EXPECT_EQ(QDir("stick").entryList(QDir::Files), QStringList({"datos_2016-07-05.nxd"}));
    EXPECT_FALSE(QFileInfo::exists("copias"));
}

} // namespace
