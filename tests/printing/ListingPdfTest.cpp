/*
 * Prints a register listing held in a ListingTable into a PDF file through PrintJob, reads the
 * file back with pdftotext and checks the text page by page. PdfListing inherits from PdfPrintTest
 * the fixed clock, the stored establishment and the temporary directory. Its PrintedPages opens
 * the PDF job, prints, converts the file and splits the result into pages. One test compares a
 * short listing line for line, with its accents, apostrophes and euro signs. The other spreads 300
 * rows over several pages and checks that each id appears once and in order, with the summary and
 * headings only on the first page.
 */
#include "printing/PrintJob.h"
#include "printing/RegisterListing.h"

#include "core/Clock.h"
#include "settings/SettingsReaders.h"
#include "tests/printing/ListingTable.h"
#include "tests/printing/PdfPrintTest.h"
#include "tests/printing/PdfText.h"
#include "tests/printing/StoredEstablishment.h"
#include "tests/support/TempDir.h"

#include "tests/support/QStringPrint.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// The non-empty lines of one page's text, their runs of blanks made single spaces.
QStringList SimplifiedLines(const QString& pageText) {
    QStringList lines;
    for (const QString& line : pageText.split(u'\n')) {
        // Whitespace-only lines are dropped, so the vertical gaps that layout mode puts between
        // blocks do not count in the comparisons.
        if (!line.trimmed().isEmpty()) {
            // simplified() collapses the padding that pdftotext adds to line up columns, so "1   |
            // A-17" compares as "1 | A-17".
            lines << line.simplified();
        }
    }
    return lines;
}

class PdfListing : public PdfPrintTest {
  protected:
    // The text of every printed page.
    QStringList PrintedPages() {
        const QString path = dir.filePath("listado.pdf");
        PrintJob job;
        // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that
        // returns a value; a failure still shows up as a wrong page count.
        EXPECT_TRUE(job.OpenPdf("Listado", path));
        PrintRegisterListingOn(job, table, EstablishmentForPrinting(SettingsStore()));
        const std::optional<QString> text = PdfToText(path);
        EXPECT_TRUE(text);
        // pdftotext ends each page with a form feed, which leaves an empty last piece. A failed
        // conversion gives "" and one empty piece. In both cases the check below removes it, so a
        // failure yields no pages at all.
        QStringList pages = text.value_or(QString()).split(u'\f');
        if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) {
            pages.removeLast();
        }
        return pages;
    }

    ListingTable table;
};

TEST_F(PdfListing, ReadsBackWithItsSpanishTexts) {
    table.summary = {"3", "7", "1.234,50 €", "123,45 €", "1.357,95 €"};
    table.rows = {
        {"1", "A-17", "Begoña Muñoz Ibáñez", "01/07/2016", "11/07/2016", "3", "1,75", "52,50",
         "5,25", "57,75"},
        {"2", "B'2", "Seán O'Brien", "02/07/2016", "04/07/2016", "2", "0,125", "0,50", "0,05",
         "0,55"},
        {"15", "", "D'Alessandro € Peña", "31/08/2016", "01/09/2016", "2", "4,00", "1.181,50",
         "118,15", "1.299,65"},
    };
    // Row 15 has an empty ref, so its simplified line reads "15 | | D'Alessandro", with one space
    // between the two bars.
    const QStringList pages = PrintedPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(SimplifiedLines(pages[0]),
              (QStringList{
                  "Embarcación de crucero turístico 09:05 - 03/07/2016",
                  "Crucero Niña € 2016",
                  "Llegadas entre 01/07/2016 y 31/08/2016",
                  "Registros: 3",
                  "Personas: 7",
                  "Bruto: 1.234,50 €",
                  "IVA: 123,45 €",
                  "Total: 1.357,95 €",
                  "id | ref | nombre | llegada | salida | pax | precio | bruto | iva | total",
                  "1 | A-17 | Begoña Muñoz Ibáñez | 01/07/2016 | 11/07/2016 | 3 | 1,75 | 52,50 | "
                  "5,25 | 57,75",
                  "2 | B'2 | Seán O'Brien | 02/07/2016 | 04/07/2016 | 2 | 0,125 | 0,50 | 0,05 | "
                  "0,55",
                  "15 | | D'Alessandro € Peña | 31/08/2016 | 01/09/2016 | 2 | 4,00 | 1.181,50 | "
                  "118,15 | 1.299,65",
              }))
        << pages[0].toStdString();
}

// Every row on paper once and in order, later pages without the heading, none left empty.
TEST_F(PdfListing, LongListOverSeveralPages) {
    // Rows get ids 1 to 300, refs R-1 to R-300 and the name Zid Vedo, which is the shape rowStart
    // looks for.
    table.AddStays(300);
    const QStringList pages = PrintedPages();
    ASSERT_GE(pages.size(), 3);

    // The backreference requires the ref to repeat the captured id, so a row counts only if its
    // cells stayed together and in order; heading and summary lines never match.
    static const QRegularExpression rowStart(QStringLiteral("^(\\d+) \\| R-\\1 \\| Zid Vedo"));
    QStringList printedIds;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QStringList lines = SimplifiedLines(pages[i]);
        // The default summary's "Registros: 0" marks the heading block, which must appear on the
        // first page only.
        EXPECT_EQ(lines.contains("Registros: 0"), i == 0) << i;
        EXPECT_EQ(lines.count("id | ref | nombre | llegada | salida | pax | precio | bruto | iva "
                              "| total"),
                  i == 0 ? 1 : 0)
            << i;
        qsizetype rowsOnPage = 0;
        for (const QString& line : lines) {
            const QRegularExpressionMatch match = rowStart.match(line);
            if (match.hasMatch()) {
                printedIds << match.captured(1);
                ++rowsOnPage;
            }
        }
        // A page that holds only headings or blank lines fails here.
        EXPECT_GT(rowsOnPage, 0) << i;
    }
    QStringList expectedIds;
    for (int id = 1; id <= 300; ++id) {
        expectedIds << QString::number(id);
    }
    // Comparing the whole list catches rows dropped, doubled or reordered at page breaks.
    EXPECT_EQ(printedIds, expectedIds);
}

} // namespace
