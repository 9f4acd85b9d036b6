#include "printing/StayReceipt.h"

#include "settings/SettingsReaders.h"
#include "tests/printing/PdfText.h"
#include "tests/support/TempDir.h"

#include "tests/support/QStringPrint.h"

#ifndef _WIN32
#include "tests/support/FileModes.h"
#endif

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <optional>

namespace {

std::optional<QString> Run(const QString& program, const QStringList& arguments) {
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        return std::nullopt;
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The file a queue prints into, when its device is a file ("device for Q: file:///a/b.pdf").
std::optional<QString> FileOfQueue(const QString& queue) {
    const std::optional<QString> line = Run("lpstat", {"-v", queue});
    if (!line) {
        return std::nullopt;
    }
    QString device = line->section(": ", 1).trimmed();
    if (device.startsWith("file:")) {
        device.remove(0, 5);
    }
    while (device.startsWith("//")) {
        device.remove(0, 1);
    }
    if (!device.startsWith('/')) {
        return std::nullopt;
    }
    return device;
}

// The spooler the print library speaks to: the one CUPS_SERVER names (a scheduler's socket, as
// scripts/test-printer.sh starts it), else the machine's own.
QString SpoolerUri() {
    const QString server = qEnvironmentVariable("CUPS_SERVER");
    if (server.startsWith('/')) {
        return "ipp://" + QString::fromLatin1(QUrl::toPercentEncoding(server));
    }
    return "ipp://" + (server.isEmpty() ? QStringLiteral("localhost") : server);
}

struct SpoolerJob {
    int id = 0;
    QString name;
};

// The queue's newest job, asked of the spooler over IPP; nothing without ipptool
// (cups-ipp-utils). The spooler forgets a finished job's name after a while, so it is asked
// right after printing.
std::optional<SpoolerJob> NewestJob(const QString& queue, const QString& folder) {
    const QString request = folder + "/get-jobs.test";
    QFile file(request);
    if (!file.open(QIODevice::WriteOnly)) {
        return std::nullopt;
    }
    file.write("{\n OPERATION Get-Jobs\n GROUP operation-attributes-tag\n"
               " ATTR charset attributes-charset utf-8\n"
               " ATTR naturalLanguage attributes-natural-language en\n"
               " ATTR uri printer-uri $uri\n ATTR name requesting-user-name $user\n"
               " ATTR keyword which-jobs all\n"
               " ATTR keyword requested-attributes job-id,job-name\n"
               " STATUS successful-ok\n DISPLAY job-id\n DISPLAY job-name\n}\n");
    file.close();
    const std::optional<QString> csv =
        Run("ipptool", {"-c", SpoolerUri() + "/printers/" + queue, request});
    if (!csv) {
        return std::nullopt;
    }
    SpoolerJob newest;
    for (const QString& row : csv->split('\n', Qt::SkipEmptyParts).mid(1)) {
        const int id = row.section(',', 0, 0).toInt();
        if (id > newest.id) {
            newest = {id, row.section(',', 1).remove('"')};
        }
    }
    return newest;
}

// Through the real spooler: the default printer is a queue that writes its jobs to a PDF file
// (scripts/test-printer.sh starts one when the tests run as root; CUPS_SERVER names it).
TEST(CupsPrint, ReceiptComesOutOfTheDefaultPrinter) {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull()) {
        GTEST_SKIP() << "no print spooler with a default printer (scripts/test-printer.sh start)";
    }
    const std::optional<QString> output = FileOfQueue(printer.printerName());
    if (!output) {
        GTEST_SKIP() << "the default printer " << printer.printerName().toStdString()
                     << " does not print into a file; not printing on it";
    }
    if (!HavePdfToText()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    ScopedTestDirectory dir;
    SettingsStore settings;
    settings.WriteProfileInt(SettingsKey::TipoHotel, 14);
    settings.WriteProfileString(SettingsKey::NombreHotel, "Son Ñeco");

    const QString reference =
        QString("E2E-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
    const std::optional<SpoolerJob> jobBefore = NewestJob(printer.printerName(), dir.path());
    QFile::remove(*output);
    PrintStayReceipt(
        {reference, "Zid Vedo", "01/07/2016", "08/07/2016", "7", "2", "28,00", "2,80", "30,80"},
        EstablishmentForPrinting(SettingsStore()));
    // Asked at once: once the job is done the spooler may drop its name.
    const std::optional<SpoolerJob> job = NewestJob(printer.printerName(), dir.path());

    // The spooler converts and writes the job in its own time.
    QString text;
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        text = PdfToText(*output).value_or(QString());
        if (text.contains(reference)) {
            break;
        }
        QThread::msleep(200);
    }
    ASSERT_TRUE(text.contains(reference))
        << "no job with " << reference.toStdString() << " in " << output->toStdString();
    const QString simplified = text.simplified();
    for (const char* expected : {"Factura", "Impuesto del turismo sostenible", "vivienda turística",
                                 "Son Ñeco", "Nombre: Zid Vedo", "Días: 7", "TOTAL: 30,80"}) {
        EXPECT_TRUE(simplified.contains(QString::fromUtf8(expected))) << expected;
    }

    // Fonts are sized in the printer's pixels, 600 to the inch: the text font's 120-pixel
    // lines are 14.4 points tall.
    const std::vector<PdfWord> words = PdfWords(*output);
    const PdfWord* persons = FindWord(words, "Personas:");
    ASSERT_NE(persons, nullptr);
    EXPECT_NEAR(persons->box.height(), 14.4, 0.2);

    if (jobBefore && job) {
        EXPECT_GT(job->id, jobBefore->id);
        EXPECT_EQ(job->name, "Factura");
    } else {
        std::cout << "note: ipptool (cups-ipp-utils) is missing; the job's name is not checked\n";
    }
}

#ifndef _WIN32
// The spooler writes the printed file as root: in a folder others may write to, a link planted
// under the file's name would have root write wherever it points.
TEST(CupsPrint, TheFolderThePrinterWritesIntoIsWritableByItsOwnerAlone) {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    const std::optional<QString> output =
        printer.isNull() ? std::nullopt : FileOfQueue(printer.printerName());
    if (!output) {
        GTEST_SKIP() << "no default printer that prints into a file";
    }
    const QString folder = QFileInfo(*output).path();
    const std::optional<unsigned> mode = PermissionBits(folder);
    ASSERT_TRUE(mode) << folder.toStdString();
    EXPECT_EQ(*mode & 0022u, 0u) << folder.toStdString() << " is writable by others";
}
#endif

} // namespace
