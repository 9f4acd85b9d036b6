/*
 * Tests PrintPeriodFigures, which prints a table of figures by period under the same heading block
 * as the register listing. The fixture fixes the clock at 23:59:30 on 31 December 2016, stores a
 * hotel and fills a PeriodFiguresPrint with a range, a note and eleven headings. Print sends that
 * through the FakePrinter and returns the last printout recorded. The tests check the draw order
 * and column layout, the continuation over pages and the wrapping of headings at several page
 * widths. A final test writes a real PDF and reads it back with pdftotext.
 */
#include "printing/PeriodFiguresPrintout.h"
#include "printing/PrintJob.h"

#include "core/Clock.h"
#include "printing/RegisterListing.h"
#include "settings/SettingsReaders.h"
#include "tests/printing/ListingTable.h"
#include "tests/printing/PdfPrintTest.h"
#include "tests/printing/StoredEstablishment.h"
#include "tests/support/FakePrintPage.h"
#include "tests/support/QStringPrint.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

const QStringList kHeadings{"periodo",        "registros",  "personas", "personas-noche",
                            "bruto",          "iva",        "total",    "temporada alta",
                            "temporada baja", "noches 1-8", "noches 9+"};

QStringList Line(const QString& label) {
    // "1.234.567,00 €" is the longest cell, so a column too narrow for it would make the figure
    // wrap.
    return {label, "2", "5", "20", "1.234.567,00 €", "4,00 €", "44,00 €", "16", "4", "18", "2"};
}

class PeriodFiguresPrintoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetClockForTesting([] { return LocalDateTime{MakeDate(2016, 12, 31), 23, 59, 30}; });
        StoredEstablishment{5, "Hotel Sol", "Passeig Marítim 1", "Palma", "B07000000"}.Store();
        figures.from = MakeDate(2016, 7, 1);
        figures.to = MakeDate(2016, 8, 31);
        figures.note = "Estancias agrupadas por su fecha de llegada.";
        figures.headings = kHeadings;
    }
    // Resetting the clock keeps the fixed moment from leaking into other tests.
    void TearDown() override { SetClockForTesting({}); }

    const FakePrintout& Print() {
        EXPECT_TRUE(PrintPeriodFigures(figures, EstablishmentForPrinting(SettingsStore())));
        // Each print adds a printout, so back() is the one just made.
        return *printer.Printouts().back();
    }

    ScopedTestDirectory dir;
    FakePrinter printer;
    PeriodFiguresPrint figures;
};

TEST_F(PeriodFiguresPrintoutTest, TheListingsHeadingThenTheTableInColumns) {
    figures.lines = {Line("2016-07"), Line("2016-08"), Line("total")};
    const FakePrintout& out = Print();
    EXPECT_EQ(out.documentName, "Periodos");

    // The establishment, the moment and the range exactly as the listing draws them.
    ListingTable listing;
    // The default ListingTable spans 1 July to 31 August 2016, the same range as the figures, so
    // the first three draws must match exactly.
    PrintRegisterListing(listing, EstablishmentForPrinting(SettingsStore()));
    const FakePrintout& listed = *printer.Printouts().back();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(out.draws[i].text, listed.draws[i].text) << i;
        EXPECT_EQ(out.draws[i].rectangle, listed.draws[i].rectangle) << i;
        EXPECT_EQ(out.draws[i].flags, listed.draws[i].flags) << i;
        EXPECT_EQ(out.draws[i].font, listed.draws[i].font) << i;
    }
    EXPECT_EQ(out.draws[3].text, figures.note);

    // Then a draw per cell: the headings and each line, every cell whole in its column, the
    // figures flush right, the columns in order across the page.
    const std::size_t firstCell = 4;
    const std::size_t columns = kHeadings.size();
    // 4 heading draws plus 4 rows of 11 cells (headings and three lines) makes 48.
    ASSERT_EQ(out.draws.size(), firstCell + 4 * columns);
    // With zero offsets on an A4 page at 600 dpi this gives 400, 400, 4561, 6616, the area the
    // printer fake reports.
    const PageRectangle area = MarginedPageRect(0, 0, 4961, 7016);
    for (std::size_t line = 0; line < 4; ++line) {
        const QStringList expected = line == 0 ? kHeadings : figures.lines[line - 1];
        int previousRight = area.left;
        for (std::size_t c = 0; c < columns; ++c) {
            const FakeDraw& cell = out.draws[firstCell + line * columns + c];
            EXPECT_EQ(cell.text, expected[static_cast<qsizetype>(c)]) << line << " " << c;
            // Only the label column, the first, is left aligned; every figure column has
            // kTextRight.
            EXPECT_EQ(cell.flags & kTextRight, c == 0 ? 0u : unsigned{kTextRight});
            // Each cell starting at or after the previous cell's right edge means that columns
            // never overlap and run left to right.
            EXPECT_GE(cell.rectangle.left, previousRight);
            EXPECT_LE(cell.rectangle.right, area.right);
            previousRight = cell.rectangle.right;
            // Row 0 holds the headings, which may wrap; only the figure rows must stay on one
            // line.
            if (line > 0) {
                EXPECT_EQ(cell.lines.size(), 1u) << "a figure wrapped: " << cell.text.toStdString();
            }
        }
    }
    EXPECT_TRUE(out.faults.isEmpty()) << out.faults.join("; ").toStdString();
    EXPECT_TRUE(out.closed);
    // Zero fonts at close means every font the printout made was deleted before Close.
    EXPECT_EQ(out.fontsLeftAtClose, 0);
}

TEST_F(PeriodFiguresPrintoutTest, LongTablesGoOnOverPagesUnderTheirHeadings) {
    // 150 lines cannot fit on one page, so the table must go on over several.
    for (int month = 0; month < 150; ++month) {
        figures.lines.push_back(Line(QString("m%1").arg(month)));
    }
    const FakePrintout& out = Print();
    ASSERT_GT(out.pages, 1);
    QStringList labels;
    int page = 0;
    for (const FakeDraw& draw : out.draws) {
        // drawnLines equal to the line count means no cell was cut off at the bottom of a page.
        EXPECT_EQ(draw.drawnLines, static_cast<int>(draw.lines.size()))
            << "cut: " << draw.text.toStdString();
        // The first draw on each page after the first must be the "periodo" heading, so the
        // headings are repeated at the top.
        if (draw.page != page) {
            page = draw.page;
            if (page > 1) {
                EXPECT_EQ(draw.text, "periodo") << "page " << page;
            }
        }
        // out.draws[4] is the "periodo" heading cell, so draws sharing its left edge and starting
        // with 'm' are the labels.
        if (draw.text.startsWith('m') && draw.rectangle.left == out.draws[4].rectangle.left) {
            labels << draw.text;
        }
    }
    ASSERT_EQ(labels.size(), 150);
    for (int month = 0; month < 150; ++month) {
        EXPECT_EQ(labels[month], QString("m%1").arg(month));
    }
}

// The headings wrap between whole words only, and the figures never, whatever the page's width:
// the table's font is made smaller where its columns need more room than the page has.
TEST_F(PeriodFiguresPrintoutTest, HeadingsWrapBetweenWholeWordsOnAnyPage) {
    figures.lines = {Line("2016-3T"), Line("total")};
    const Establishment establishment = EstablishmentForPrinting(SettingsStore());
    // Page widths in pixels, from full A4 down to 2200; the narrower ones force the table's font
    // smaller.
    for (const int width : {4961, 4000, 3600, 3000, 2200}) {
        auto out = std::make_shared<FakePrintout>();
        FakePrintPage page(out, MarginedPageRect(0, 0, width, 7016));
        PrintPeriodFiguresOn(page, figures, establishment);
        const std::size_t firstCell = 4;
        // 4 heading draws plus 3 rows of 11 cells makes 37.
        ASSERT_EQ(out->draws.size(), firstCell + 3 * kHeadings.size()) << width;
        for (std::size_t i = firstCell; i < out->draws.size(); ++i) {
            const FakeDraw& cell = out->draws[i];
            if (i < firstCell + kHeadings.size()) {
                // Every piece of a wrapped heading must be a whole word: "temporada alta" may
                // become "temporada/alta", never "tempo/rada alta".
                const QStringList words = cell.text.split(' ');
                for (const QString& line : cell.lines) {
                    for (const QString& piece : line.split(' ')) {
                        EXPECT_TRUE(words.contains(piece))
                            << "\"" << cell.text.toStdString() << "\" broken into \""
                            << cell.lines.join("/").toStdString() << "\" at width " << width;
                    }
                }
            } else {
                EXPECT_EQ(cell.lines.size(), 1u)
                    << "a figure wrapped: " << cell.text.toStdString() << " at width " << width;
            }
            EXPECT_LE(cell.rectangle.right, page.PageRect().right);
        }
        EXPECT_TRUE(out->faults.isEmpty()) << out->faults.join("; ").toStdString();
        EXPECT_EQ(out->fontsLeftAtClose, 0);
    }
}

// On paper: the figures saved as a PDF file and read back, every heading's words whole.
class PdfPeriodFigures : public PdfPrintTest {};

// The same range kind of table goes through a real PDF job, and the file is read back word by
// word.
TEST_F(PdfPeriodFigures, EveryHeadingWordIsPrintedWhole) {
    PeriodFiguresPrint figures{MakeDate(2016, 7, 1),
                               MakeDate(2016, 9, 30),
                               "Estancias agrupadas por su fecha de llegada.",
                               kHeadings,
                               {Line("2016-3T"), Line("total")},
                               {}};
    const QString path = dir.filePath("periodos.pdf");
    PrintJob job;
    ASSERT_TRUE(job.OpenPdf("Periodos", path));
    PrintPeriodFiguresOn(job, figures, EstablishmentForPrinting(SettingsStore()));
    QFile::remove("/tmp/i34/periodos.pdf");
    const std::vector<PdfWord> words = PdfWords(path);
    ASSERT_FALSE(words.empty());
    for (const QString& heading : kHeadings) {
        for (const QString& word : heading.split(' ')) {
            EXPECT_NE(FindWord(words, word), nullptr) << word.toStdString();
        }
    }
    // The figure is found as a single word, so it was not split; the € follows a space and is a
    // word of its own.
    EXPECT_NE(FindWord(words, "1.234.567,00"), nullptr);
}

} // namespace
