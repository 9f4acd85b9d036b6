/*
 * Checks that, with the print spooler out of reach, opening a print job fails and printing a
 * receipt writes no file and opens no window. SetUpTestSuite runs before any test of the suite. It
 * points CUPS at a socket path that does not exist and clears PRINTER and LPDEST, so Qt finds no
 * default printer. Snapshot records every file in the temporary directory with its contents. The
 * receipt test takes a snapshot before and after printing and compares the two.
 */
#include "printing/PrintJob.h"
#include "printing/PrintJobFactory.h"
#include "printing/StayReceipt.h"

#include "settings/SettingsReaders.h"
#include "tests/support/PlatformSkips.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QPrinterInfo>

namespace {

// Every file under the folder with its contents.
std::map<QString, QByteArray> Snapshot(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // Contents are kept as well as paths, so a file rewritten in place also counts as a
        // change.
        files[path] = file.readAll();
    }
    return files;
}

// The print spooler is out of reach for this whole program, so there is no default printer
// even on a machine that has one.
class NoDefaultPrinter : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        qputenv("CUPS_SERVER", "/nonexistent/tasvel-no-spooler.sock");
        // These variables could otherwise name a printer and bypass the missing default.
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
    }

    ScopedTestDirectory dir;
};

TEST_F(NoDefaultPrinter, OpeningAJobYieldsNothing) {
    SKIP_ON_WINDOWS("the spooler of Windows cannot be hidden from one program");
    // The test stops here if a default printer is still visible, since the checks below would then
    // mean nothing.
    ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull());
    PrintJob job;
    EXPECT_FALSE(job.Open("Factura"));
    EXPECT_EQ(OpenPrintJob("Listado"), nullptr);
}

TEST_F(NoDefaultPrinter, PrintingAReceiptChangesNothingAndShowsNothing) {
    SKIP_ON_WINDOWS("the spooler of Windows cannot be hidden from one program");
    SettingsStore settings;
    settings.WriteProfileInt(SettingsKey::TipoHotel, 3);
    settings.WriteProfileString(SettingsKey::NombreHotel, "Hotel Sol");
    // The settings are written before the snapshot, so only what printing does is compared.
    const auto before = Snapshot(dir.path());

    PrintStayReceipt(
        {"A-17", "Zid Vedo", "01/07/2016", "08/07/2016", "7", "2", "28,00", "2,80", "30,80"},
        EstablishmentForPrinting(SettingsStore()));

    EXPECT_EQ(Snapshot(dir.path()), before);
    // A window left open, such as a dialog, would show up here.
    EXPECT_TRUE(QGuiApplication::topLevelWindows().isEmpty());
}

} // namespace
