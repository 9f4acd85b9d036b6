/*
 * Checks the page layout of the register listing by printing through a FakePrinter and reading
 * back what it recorded: each draw's text, font, flags and rectangle, the events in order and the
 * page count. The fixture fixes the clock and the stored establishment, so the heading is always
 * the same. The first five draws are the heading, and each table row follows as exactly one draw.
 * Tests change `table` and `page` before calling Print, which hands the current page to the
 * printer and expects exactly one new printout.
 */
#include "printing/RegisterListing.h"

#include "core/Clock.h"
#include "settings/SettingsReaders.h"
#include "tests/printing/ListingTable.h"
#include "tests/printing/StoredEstablishment.h"
#include "tests/support/FakePrintPage.h"
#include "tests/support/TempDir.h"

#include "tests/support/QStringPrint.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

// Each draw's font must equal one of these whole, so a change to any field shows up as a failed
// comparison.
const FakeFont kEstablishmentFont{120, 400, 48, "Courier"};
const FakeFont kSummaryFont{100, 700, 48, "Courier"};
const FakeFont kRowFont{70, 400, 48, "Courier"};

// With the fake's metrics a line of the row font is 77 units tall and holds 118 of its
// 35-unit characters on A4; the heading ends at 400 + 1.5 × 264 + 2 × 132 + 550 + 200 + 77.
constexpr int kRowLine = 77;
// The heading's draws start at tops 400, 796, 1060 and 1810; the column titles end 77 lower, at
// 1887, where the first row starts.
constexpr int kBelowHeading = 1887;
// These are the establishment block, the moment, the date range, the summary and the column
// titles; row draws start at index 5.
constexpr int kHeadingDraws = 5;

// An A4-wide page whose drawing area ends `lines` row lines below the heading.
PageRectangle PageWithRoomFor(int lines) {
    // With 40 lines the page is 1887 + 40 × 77 + 400 = 5367 units tall.
    return MarginedPageRect(0, 0, 4961, kBelowHeading + lines * kRowLine + 400);
}

// A guest name that makes the stay's row take `lines` printed lines.
QString NameWrappingTo(int lines) {
    // Each extra line takes two copies of the phrase, so 3 lines gives four copies; 1 line gives
    // an empty name.
    return QString("María Dolores de la Santísima Trinidad Fernández ")
        .repeated(2 * (lines - 1))
        .trimmed();
}

class ListingLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        // Seconds are dropped, so the moment prints as "23:59 - 31/12/2016".
        SetClockForTesting([] { return LocalDateTime{MakeDate(2016, 12, 31), 23, 59, 30}; });
        StoredEstablishment{5, "Hotel Sol", "Passeig Marítim 1", "Palma", "B07000000"}.Store();
    }
    // Clears the fixed clock so that later tests read the real one.
    void TearDown() override { SetClockForTesting({}); }

    const FakePrintout& Print() {
        const size_t before = printer.Printouts().size();
        printer.SetPage(page);
        PrintRegisterListing(table, EstablishmentForPrinting(SettingsStore()));
        EXPECT_EQ(printer.Printouts().size(), before + 1);
        return *printer.Printouts().back();
    }

    // Prints the table and checks that every row came out once, in list order, whole, and
    // that the job ended cleanly; returns how many rows each page holds.
    std::vector<int> RowsPerPage() {
        const FakePrintout& out = Print();
        EXPECT_TRUE(out.faults.isEmpty()) << out.faults.join("; ").toStdString();
        // The job ends by putting font 0 back, deleting the row font (font 3) and closing.
        EXPECT_EQ(out.events.mid(out.events.size() - 4),
                  (QStringList{"EndPage", "SelectFont 0", "DeleteFont 3", "Close"}));
        EXPECT_EQ(out.fontsLeftAtClose, 0);
        EXPECT_GE(out.draws.size(), size_t{kHeadingDraws});

        std::vector<int> perPage(static_cast<size_t>(out.pages), 0);
        size_t row = 0;
        // `row` moves with `i`, so row draws are matched to table rows in list order, and draws
        // beyond the table are counted as faults.
        for (size_t i = kHeadingDraws; i < out.draws.size(); ++i, ++row) {
            const FakeDraw& draw = out.draws[i];
            EXPECT_LT(row, table.rows.size());
            if (row < table.rows.size()) {
                EXPECT_EQ(draw.text, table.rows[row].join(" | ")) << row;
            }
            EXPECT_EQ(draw.font, kRowFont) << row;
            EXPECT_EQ(draw.flags, 592u) << row;
            // The first row of each later page must start at the top of the drawing area, not
            // below a heading.
            if (draw.page > 1 && out.draws[i - 1].page != draw.page) {
                EXPECT_EQ(draw.rectangle.top, page.top) << row;
            }
            // Page numbers start at 1; `at` fails on a page beyond the count the printout reports.
            perPage.at(static_cast<size_t>(draw.page - 1)) += 1;
        }
        EXPECT_EQ(row, table.rows.size());
        return perPage;
    }

    // Every test gets its own settings directory, and the page leaves room for 40 lines unless a
    // test changes it.
    ScopedTestDirectory dir;
    FakePrinter printer;
    PageRectangle page = PageWithRoomFor(40);
    ListingTable table;
};

TEST_F(ListingLayout, HeadingTextsFontsFlagsAndPositions) {
    table.summary = {"3", "7", "1.234,50 €", "123,45 €", "1.357,95 €"};
    table.rows.push_back(ListingTable::Stay(1));
    const FakePrintout& out = Print();
    EXPECT_EQ(out.documentName, "Listado");
    // Five heading draws plus the single row.
    ASSERT_EQ(out.draws.size(), 6u);

    // The three establishment-font draws differ only in their flags, and the heights are whole
    // lines: 264 is two lines of 132, and 550 is five summary lines.
    const struct {
        QString text;
        FakeFont font;
        PrintTextFlags flags;
        int top;
        int height;
    } expected[] = {
        {"Hotel 3*\rHotel Sol", kEstablishmentFont, 528, 400, 264},
        {"23:59 - 31/12/2016", kEstablishmentFont, 530, 400, 132},
        {"Llegadas entre 01/07/2016 y 31/08/2016", kEstablishmentFont, 529, 400 + 396, 132},
        {"Registros: 3\rPersonas: 7\rBruto: 1.234,50 €\rIVA: 123,45 €\rTotal: 1.357,95 €",
         kSummaryFont, 528, 796 + 264, 550},
        {"id | ref | nombre | llegada | salida | pax | precio | bruto | iva | total", kRowFont, 592,
         1060 + 550 + 200, 77},
        {"1 | R-1 | Zid Vedo | 01/07/2016 | 08/07/2016 | 2 | 2,00 | 28,00 | 2,80 | 30,80", kRowFont,
         592, kBelowHeading, 77},
    };
    for (size_t i = 0; i < out.draws.size(); ++i) {
        const FakeDraw& draw = out.draws[i];
        EXPECT_EQ(draw.text, expected[i].text) << i;
        EXPECT_EQ(draw.font, expected[i].font) << i;
        EXPECT_EQ(draw.flags, expected[i].flags) << i;
        // Only the top changes between draws; every rectangle runs from the 400 margin to 4561 and
        // down to the page's bottom.
        EXPECT_EQ(draw.rectangle, (PageRectangle{400, expected[i].top, 4561, page.bottom})) << i;
        EXPECT_EQ(draw.height, expected[i].height) << i;
        EXPECT_EQ(draw.page, 1) << i;
    }
    // The moment is flush right on the establishment's first line, the range centred.
    EXPECT_EQ(out.draws[1].lineLefts[0] + out.draws[1].lineWidths[0], 4561);
    // The range has 38 characters of 60 units each, so 2280 wide, in a 4161-wide area: the left
    // edge is 400 + 1881 / 2 = 1340.
    EXPECT_EQ(out.draws[2].lineLefts[0], 400 + (4161 - 38 * 60) / 2);
}

TEST_F(ListingLayout, FontsAreMadeInTurnAndFreedOnceReplaced) {
    table.AddStays(2);
    const FakePrintout& out = Print();
    EXPECT_TRUE(out.faults.isEmpty()) << out.faults.join("; ").toStdString();
    // Font 1 draws the three establishment texts, and font 2 draws the summary. Each old font is
    // deleted only after its replacement is selected. Font 3 draws the titles and both rows.
    EXPECT_EQ(out.events,
              (QStringList{"MakeFont 1", "SelectFont 1", "DrawText", "DrawText", "DrawText",
                           "MakeFont 2", "SelectFont 2", "DeleteFont 1", "DrawText", "MakeFont 3",
                           "SelectFont 3", "DeleteFont 2", "DrawText", "DrawText", "DrawText",
                           "EndPage", "SelectFont 0", "DeleteFont 3", "Close"}));
    EXPECT_EQ(out.selectedFontAtClose, 0);
    EXPECT_EQ(out.fontsLeftAtClose, 0);
}

TEST_F(ListingLayout, AnEmptyListPrintsTheHeadingAlone) {
    const FakePrintout& out = Print();
    EXPECT_TRUE(out.faults.isEmpty()) << out.faults.join("; ").toStdString();
    EXPECT_EQ(out.pages, 1);
    ASSERT_EQ(out.draws.size(), size_t{kHeadingDraws});
    // With no rows the count is 0, the amounts are 0,00 and the person total is empty.
    EXPECT_EQ(out.draws[3].text,
              "Registros: 0\rPersonas: \rBruto: 0,00 €\rIVA: 0,00 €\rTotal: 0,00 €");
    EXPECT_EQ(out.draws[4].text,
              "id | ref | nombre | llegada | salida | pax | precio | bruto | iva | total");
    EXPECT_EQ(out.events.mid(out.events.size() - 5),
              (QStringList{"DrawText", "EndPage", "SelectFont 0", "DeleteFont 3", "Close"}));
}

// The page leaves 40 row lines below the heading: 38 rows on the first page and 57 on every
// later one, where the area is 4216 units tall.
TEST_F(ListingLayout, RowsFillThePagesEachExactlyOnce) {
    const struct {
        const char* name;
        int rows;
        // Index 2 is the third row, and the name column is the one that wraps.
        std::map<int, int> wrapped; // row index → printed lines
        std::vector<int> perPage;
    } cases[] = {
        {"no rows", 0, {}, {0}},
        {"a full first page", 38, {}, {38}},
        {"one row over", 39, {}, {38, 1}},
        {"fifty rows", 50, {}, {38, 12}},
        {"third row on two lines", 50, {{2, 2}}, {37, 13}},
        {"third row on three lines", 50, {{2, 3}}, {36, 14}},
        {"last row of the page on two lines", 39, {{37, 2}}, {38, 1}},
        {"wrapped rows on two pages", 200, {{2, 2}, {60, 3}}, {37, 55, 57, 51}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        table.rows.clear();
        table.AddStays(c.rows);
        for (const auto& [row, lines] : c.wrapped) {
            // Column 2 holds the guest name.
            table.rows[static_cast<size_t>(row)][2] = NameWrappingTo(lines);
        }
        EXPECT_EQ(RowsPerPage(), c.perPage);

        const FakePrintout& out = *printer.Printouts().back();
        for (const auto& [row, lines] : c.wrapped) {
            // A wrapped row is one draw holding all of its lines.
            EXPECT_EQ(out.draws.at(kHeadingDraws + static_cast<size_t>(row)).lines.size(),
                      static_cast<size_t>(lines))
                << row;
        }
        // Nothing is cut at the bottom of a page.
        for (const FakeDraw& draw : out.draws) {
            EXPECT_EQ(draw.drawnLines, draw.lines.size()) << draw.text.toStdString();
        }
    }
}

// A page that cannot hold three row lines takes one row, so the listing ends with every row
// on paper; a first page whose heading leaves less room holds none.
TEST_F(ListingLayout, ShortPagesTakeOneRowEach) {
    const struct {
        const char* name;
        PageRectangle page;
        int rows;
        std::vector<int> perPage;
    } cases[] = {
        {"two lines below the heading", PageWithRoomFor(2), 25, {0, 19, 6}},
        {"an area two lines tall", MarginedPageRect(0, 0, 4961, 1000), 3, {0, 1, 1, 1}},
        {"an area upside down", MarginedPageRect(0, 0, 4961, 600), 3, {0, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page = c.page;
        table.rows.clear();
        table.AddStays(c.rows);
        EXPECT_EQ(RowsPerPage(), c.perPage);
    }
}

// The settings as they are when the listing is printed; a category outside the table leaves
// the first line empty.
TEST(ListingEstablishment, CategoryAndNameFromTheSettings) {
    const struct {
        std::optional<int> category;
        QString name;
        QString block;
    } cases[] = {
        {std::nullopt, "", "Hotel 5* Gran Lujo\r"},
        {4, "Hostal Ca'n Peña", "Hotel 3* superior\rHostal Ca'n Peña"},
        {19, "Hotel Sol", "\rHotel Sol"},
        {-1, "Hotel Sol", "\rHotel Sol"},
    };
    for (const auto& c : cases) {
        ScopedTestDirectory dir;
        SettingsStore settings;
        // An unset optional or an empty name writes nothing, which leaves that setting unset.
        if (c.category) {
            settings.WriteProfileInt(SettingsKey::TipoHotel, *c.category);
        }
        if (!c.name.isEmpty()) {
            settings.WriteProfileString(SettingsKey::NombreHotel, c.name);
        }
        FakePrinter printer;
        // A new SettingsStore reads back the values written above; draw 0 is the establishment
        // block.
        PrintRegisterListing(ListingTable(), EstablishmentForPrinting(SettingsStore()));
        ASSERT_EQ(printer.Printouts().size(), 1u);
        EXPECT_EQ(printer.Printouts()[0]->draws.at(0).text, c.block) << c.name.toStdString();
    }
}

TEST_F(ListingLayout, NothingHappensWithoutADefaultPrinter) {
    printer.SetNoDefaultPrinter();
    table.AddStays(3);
    PrintRegisterListing(table, EstablishmentForPrinting(SettingsStore()));
    // The printer is asked for once; without a default printer no printout is made.
    EXPECT_EQ(printer.OpenRequests(), 1);
    EXPECT_TRUE(printer.Printouts().empty());
}

} // namespace
