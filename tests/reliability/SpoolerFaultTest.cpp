// The default printer disappearing between two receipts, through a real CUPS scheduler: the
// first receipt comes out, the second prints nothing, shows nothing and returns.
#include "printing/StayReceipt.h"
#include "settings/SettingsReaders.h"
#include "tests/printing/PdfText.h"
#include "tests/reliability/PrivateSpooler.h"
#include "tests/support/TempDir.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The queue name that each private spooler creates and makes the default printer.
const QString kQueue = QStringLiteral("TASVELVANISH");

// Every receipt has the same fields except the reference, so only the reference tells one job's
// PDF from another's.
ReceiptFields Receipt(const QString& ref) {
    return {ref, "Zid Vedo", "01/07/2016", "08/07/2016", "7", "2", "28,00", "2,80", "30,80"};
}

// The text of the PDF file once it holds `ref`, within the spooler's usual time.
bool CameOut(const QString& pdf, const QString& ref, int milliseconds) {
    // The do-while reads the file at least once, even when the deadline has already passed, then
    // waits 200 ms between reads.
    const QDeadlineTimer deadline(milliseconds);
    do {
        // A missing or unreadable PDF gives an empty text, so a job still being written simply
        // counts as not yet out.
        if (PdfToText(pdf).value_or(QString()).contains(ref)) {
            return true;
        }
        QThread::msleep(200);
    } while (!deadline.hasExpired());
    return false;
}

TEST(SpoolerFault, TheDefaultPrinterVanishingBetweenTwoReceiptsStopsOnlyThePrinting) {
    if (const auto reason = PrivateSpooler::Unavailable()) {
        GTEST_SKIP() << *reason;
    }
    if (!HavePdfToText()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    // Settings are written before any printing, because each print call builds its establishment
    // from a fresh SettingsStore.
    ScopedTestDirectory dir;
    SettingsStore settings;
    settings.WriteProfileInt(SettingsKey::TipoHotel, 3);
    settings.WriteProfileString(SettingsKey::NombreHotel, "Hotel Sol");
    QTemporaryDir spoolerDir;
    const QString folder = spoolerDir.path();
    const QString pdf = folder + "/out/job.pdf";
    // Set before the program first asks for a printer: the print library keeps the server.
    qputenv("CUPS_SERVER", (folder + "/cups.sock").toUtf8());

    struct Way {
        const char* name;
        std::function<void(PrivateSpooler&)> vanish;
    };
    // Two ways for the printer to disappear. The queue is removed while the scheduler keeps
    // running, or the scheduler itself stops.
    const Way ways[]{
        {"the queue is deleted", [](PrivateSpooler& s) { ASSERT_TRUE(s.RemoveQueue(kQueue)); }},
        {"the spooler stops", [](PrivateSpooler& s) { s.Stop(); }},
    };
    // The counter runs across both ways, so the references are V-1 and V-2 for the first way and
    // V-3 and V-4 for the second, never repeating.
    int number = 0;
    for (const Way& way : ways) {
        // A fresh spooler is started for each way in the same folder, so the socket path set above
        // stays valid.
        PrivateSpooler spooler(folder);
        ASSERT_EQ(spooler.Failure(), "");
        if (const auto failure = spooler.AddDefaultPdfQueue(kQueue, pdf)) {
            GTEST_SKIP() << "no PDF queue can be made: " << *failure;
        }
        const QString first = QStringLiteral("V-%1").arg(++number);
        // Removing the old output lets CameOut see only the job just sent.
        QFile::remove(pdf);
        PrintStayReceipt(Receipt(first), EstablishmentForPrinting(SettingsStore()));
        // The first receipt gets up to 60 s. On failure, the message adds the default printer Qt
        // sees and the spooler's error log.
        ASSERT_TRUE(CameOut(pdf, first, 60000))
            << way.name << ", default printer "
            << QPrinterInfo::defaultPrinter().printerName().toStdString() << "\n"
            << spooler.ErrorLog().toStdString();

        way.vanish(spooler);
        // After either way, Qt must report no default printer before the second receipt is tried.
        EXPECT_TRUE(QPrinterInfo::defaultPrinter().isNull()) << way.name;
        const QString second = QStringLiteral("V-%1").arg(++number);
        QFile::remove(pdf);
        PrintStayReceipt(Receipt(second), EstablishmentForPrinting(SettingsStore()));
        // The second print call must return without leaving any top-level window, such as an error
        // dialog, open.
        EXPECT_TRUE(QGuiApplication::topLevelWindows().isEmpty()) << way.name;
        // Absence can only be checked over a bounded wait, so the second job is given 2 s to
        // appear.
        EXPECT_FALSE(CameOut(pdf, second, 2000)) << way.name;
    }
}

} // namespace
