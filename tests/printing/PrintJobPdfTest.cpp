/*
 * Tests PrintJob when it writes PDF files. It covers the margin rule of MarginedPageRect, page and
 * font sizes in device pixels at 300 and 600 dpi, and a receipt read back both as text and as word
 * boxes. It also covers text cut off below its rectangle and a file path that cannot be written.
 * PdfPrintJob::PrintReceipt prints GuestFields into a named file in the fixture's directory and
 * returns the path for pdftotext. Positions read back are in points, so pixels convert by 72/dpi.
 */
#include "printing/PrintJob.h"
#include "printing/StayReceipt.h"

#include "core/Clock.h"
#include "settings/SettingsReaders.h"
#include "tests/printing/PdfPrintTest.h"
#include "tests/printing/PdfText.h"
#include "tests/printing/StoredEstablishment.h"
#include "tests/support/TempDir.h"

#include "tests/support/QStringPrint.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

ReceiptFields GuestFields() {
    return {"B-204", "Begoña Muñoz Ibáñez", "01/07/2016", "11/07/2016", "10", "3", "52,50", "5,25",
            "57,75"};
}

class PdfPrintJob : public PdfPrintTest {
  protected:
    QString PrintReceipt(const QString& name, int dotsPerInch) {
        const QString path = dir.filePath(name);
        PrintJob job;
        EXPECT_TRUE(job.OpenPdf("Factura", path, dotsPerInch));
        PrintStayReceiptOn(job, GuestFields(), EstablishmentForPrinting(SettingsStore()));
        return path;
    }
};

// Each margin is max(offset, 400), with right = 4961 - left and bottom = 7016 - top. Offsets 500
// and 600 give 500, 600, 4461, 6416; an offset of 401 alone moves the bottom to 6615.
TEST(PageRectangle, MarginIsTheOffsetButAtLeast400) {
    const struct {
        int offsetX, offsetY;
        PageRectangle expected;
    } cases[] = {
        {0, 0, {400, 400, 4561, 6616}},
        {50, 60, {400, 400, 4561, 6616}},
        {400, 401, {400, 401, 4561, 6615}},
        {500, 600, {500, 600, 4461, 6416}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MarginedPageRect(c.offsetX, c.offsetY, 4961, 7016), c.expected)
            << c.offsetX << ", " << c.offsetY;
    }
}

TEST_F(PdfPrintJob, PageAndFontsAreInThePrintersPixels) {
    for (const int dpi : {300, 600}) {
        PrintJob job;
        ASSERT_TRUE(job.OpenPdf("Factura", dir.filePath(QString("page%1.pdf").arg(dpi)), dpi));
        // A4 is 595 by 842 points, without unprintable margins in a file.
        const PageRectangle r = job.PageRect();
        EXPECT_EQ(r.left, 400);
        EXPECT_EQ(r.top, 400);
        // At 300 dpi: 595 / 72 * 300 ≈ 2479, so the right edge is about 2079.
        EXPECT_NEAR(r.right, 595.0 / 72 * dpi - 400, 1) << dpi;
        EXPECT_NEAR(r.bottom, 842.0 / 72 * dpi - 400, 1) << dpi;

        // The height asked for is the cell height of a line, whatever the face.
        for (const QString face : {"Courier", "Times New Roman"}) {
            const PrintFont font = job.MakeFont(120, 400, 48, face);
            const PrintFont previous = job.SelectFont(font);
            // DrawText returns the height drawn, here one line of a font asked for at 120.
            const int one = job.DrawText("Ñ", r, 0);
            EXPECT_NEAR(one, 120, 1) << face.toStdString() << " at " << dpi;
            // "\r" separates lines, so two lines take exactly twice the height of one.
            EXPECT_EQ(job.DrawText("Ñ\rg", r, 0), 2 * one);
            EXPECT_GE(job.LineHeight(), one);
            // The previous font is selected again before the new one is deleted, so the font being
            // deleted is never the selected one.
            job.SelectFont(previous);
            job.DeleteFont(font);
        }
        job.EndPage();
        job.Close();
    }
}

TEST_F(PdfPrintJob, ReceiptReadsBackWithItsSpanishTexts) {
    const std::optional<QString> text = PdfToText(PrintReceipt("factura.pdf", 600));
    ASSERT_TRUE(text);
    const QStringList lines = text->split('\n', Qt::SkipEmptyParts);
    const QStringList expected = {
        "Factura",
        "Impuesto del turismo sostenible",
        "09:05 - 03/07/2016",
        "Embarcación de crucero turístico",
        "Crucero Niña € 2016",
        "Moll de Paraires, s/n",
        "07015 Palma",
        "NIF: A07999999",
        "Referencia: B-204",
        "Nombre: Begoña Muñoz Ibáñez",
        "Llegada: 01/07/2016",
        "Salida: 11/07/2016",
        "Días: 10",
        "Personas: 3",
        "Bruto: 52,50",
        "10% IVA: 5,25",
        "TOTAL: 57,75",
    };
    QStringList simplified;
    for (const QString& line : lines) {
        // Lines holding only the form feed that ends a page are dropped with the blank ones.
        if (!line.trimmed().isEmpty() && line.trimmed() != "\f") {
            simplified << line.simplified();
        }
    }
    EXPECT_EQ(simplified, expected) << text->toStdString();
}

TEST_F(PdfPrintJob, AlignedLinesMeetTheMarginsAsMeasured) {
    const std::vector<PdfWord> words = PdfWords(PrintReceipt("factura.pdf", 600));
    const PdfWord* date = FindWord(words, "03/07/2016");
    const PdfWord* first = FindWord(words, "Impuesto");
    const PdfWord* last = FindWord(words, "sostenible");
    ASSERT_TRUE(date && first && last);
    // A4 is 595 points wide; the margins are 400 pixels, 48 points.
    EXPECT_NEAR(date->box.right(), 595 - 48, 0.5);
    // A centred heading has its midpoint at 297.5, half the page width.
    EXPECT_NEAR((first->box.left() + last->box.right()) / 2, 595 / 2.0, 0.5);
}

TEST_F(PdfPrintJob, ALowerResolutionPrintsLarger) {
    const std::vector<PdfWord> fine = PdfWords(PrintReceipt("fine.pdf", 600));
    const std::vector<PdfWord> coarse = PdfWords(PrintReceipt("coarse.pdf", 300));
    for (const QString text : {"Factura", "NIF:"}) {
        const PdfWord* atFine = FindWord(fine, text);
        const PdfWord* atCoarse = FindWord(coarse, text);
        ASSERT_TRUE(atFine && atCoarse) << text.toStdString();
        // The same pixel sizes at half the resolution come out twice as large in points.
        EXPECT_NEAR(atCoarse->box.height(), 2 * atFine->box.height(), 0.5) << text.toStdString();
        EXPECT_NEAR(atCoarse->box.width(), 2 * atFine->box.width(), 0.5) << text.toStdString();
    }
    // Both start 400 pixels from the top, the heading's first line at the same place of it.
    EXPECT_NEAR(FindWord(coarse, "Factura")->box.top(), 2 * FindWord(fine, "Factura")->box.top(),
                0.5);
    // The left margin of 400 pixels is 2/3 inch at 600 dpi, 4/3 inch at 300.
    EXPECT_NEAR(FindWord(fine, "NIF:")->box.left(), 48, 0.5);
    // 400 pixels at 300 dpi is 400 * 72 / 300 = 96 points.
    EXPECT_NEAR(FindWord(coarse, "NIF:")->box.left(), 96, 0.5);
}

TEST_F(PdfPrintJob, TextBelowTheRectangleIsCut) {
    const QString path = dir.filePath("cut.pdf");
    {
        PrintJob job;
        ASSERT_TRUE(job.OpenPdf("Listado", path));
        const PrintFont font = job.MakeFont(120, 400, 48, "Courier");
        job.SelectFont(font);
        PageRectangle r = job.PageRect();
        // The rectangle is 200 pixels tall: one 120-pixel line fits and a second would not.
        r.bottom = r.top + 200;
        // The returned height still counts both lines, although only the first is drawn.
        EXPECT_EQ(job.DrawText("arriba\rabajo", r, kTextWordBreak), 2 * job.DrawText("x", r, 0));
        job.EndPage();
        job.Close();
    }
    const std::optional<QString> text = PdfToText(path);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->contains("arriba"));
    // The second line is absent from the file, so it was cut and not moved.
    EXPECT_FALSE(text->contains("abajo"));
}

TEST_F(PdfPrintJob, AFileThatCannotBeWrittenPrintsNothingAndHarmsNothing) {
    const QString path = dir.filePath("no/such/folder/factura.pdf");
    PrintJob job;
    // After the failed open, printing must neither throw nor create the file.
    EXPECT_FALSE(job.OpenPdf("Factura", path));
    PrintStayReceiptOn(job, GuestFields(), EstablishmentForPrinting(SettingsStore()));
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
