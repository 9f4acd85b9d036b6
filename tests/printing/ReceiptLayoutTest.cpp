/*
 * Checks the layout PrintStayReceipt gives a receipt on the FakePrinter: which texts are drawn,
 * with which fonts, flags, rectangles and heights, and that the page is ended, the job closed and
 * the fonts freed. The fixture fixes the clock at 23:59:30 on 31 December 2016 and stores a hotel;
 * PrintOne expects exactly one printout. Further tests check that settings and the clock are read
 * at print time. Others cover a long name that wraps, a missing default printer and text cut at
 * the page's end.
 */
#include "printing/StayReceipt.h"

#include "core/Clock.h"
#include "settings/SettingsReaders.h"
#include "tests/printing/StoredEstablishment.h"
#include "tests/support/FakePrintPage.h"
#include "tests/support/TempDir.h"

#include "tests/support/QStringPrint.h"

#include <gtest/gtest.h>

namespace {

constexpr PrintTextFlags kCentred = 529;
constexpr PrintTextFlags kRight = 530;
constexpr PrintTextFlags kLeft = 528;
constexpr PrintTextFlags kBody = 592;

const FakeFont kHeadingFont{180, 700, 2, "Times New Roman"};
const FakeFont kTextFont{120, 400, 48, "Courier"};
const FakeFont kTotalFont{120, 700, 48, "Courier"};

ReceiptFields ZidVedo() {
    return {"A-17", "Zid Vedo", "01/07/2016", "08/07/2016", "7", "2", "28,00", "2,80", "30,80"};
}

class ReceiptLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        SetClockForTesting([] { return LocalDateTime{MakeDate(2016, 12, 31), 23, 59, 30}; });
        StoredEstablishment{5, "Hotel Sol", "Passeig Marítim 1", "Palma", "B07000000"}.Store();
    }
    void TearDown() override { SetClockForTesting({}); }

    const FakePrintout& PrintOne(const ReceiptFields& fields) {
        PrintStayReceipt(fields, EstablishmentForPrinting(SettingsStore()));
        EXPECT_EQ(printer.Printouts().size(), 1u);
        return *printer.Printouts().front();
    }

    ScopedTestDirectory dir;
    FakePrinter printer;
};

// On A4 at 600 dpi the page rectangle is 400, 400, 4561, 6616. With the fake's metrics a line
// of a font of height h takes h + h/10: 198 for the heading, 132 for the text fonts.
TEST_F(ReceiptLayout, DrawsFiveTextsWithTheirFontsFlagsAndGaps) {
    const FakePrintout& out = PrintOne(ZidVedo());
    EXPECT_EQ(out.documentName, "Factura");
    ASSERT_EQ(out.draws.size(), 5u);

    // Each top is the previous top plus its height plus a 400 gap. The heading sits at 400 with
    // 594, the moment at 1394 with 132 and the establishment at 1926 with 660. The body starts at
    // 2986 with 1320, and the total follows it at 4306 with no gap.
    const struct {
        QString text;
        FakeFont font;
        PrintTextFlags flags;
        int top;
        int height;
    } expected[] = {
        {"Factura\r\rImpuesto del turismo sostenible", kHeadingFont, kCentred, 400, 3 * 198},
        {"23:59 - 31/12/2016", kTextFont, kRight, 400 + 594 + 400, 132},
        {"Hotel 3*\rHotel Sol\rPasseig Marítim 1\rPalma\rNIF: B07000000", kTextFont, kLeft,
         1394 + 132 + 400, 5 * 132},
        {BuildReceiptTexts(ZidVedo()).body, kTextFont, kBody, 1926 + 660 + 400, 10 * 132},
        {"\rTOTAL:   30,80", kTotalFont, kBody, 2986 + 1320, 2 * 132},
    };
    for (size_t i = 0; i < out.draws.size(); ++i) {
        const FakeDraw& draw = out.draws[i];
        EXPECT_EQ(draw.text, expected[i].text) << i;
        EXPECT_EQ(draw.font, expected[i].font) << i;
        EXPECT_EQ(draw.flags, expected[i].flags) << i;
        EXPECT_EQ(draw.rectangle, (PageRectangle{400, expected[i].top, 4561, 6616})) << i;
        EXPECT_EQ(draw.height, expected[i].height) << i;
        EXPECT_EQ(draw.drawnLines, draw.lines.size()) << i;
        EXPECT_EQ(draw.page, 1) << i;
    }
    // The heading is centred, the moment flush right.
    EXPECT_EQ(out.draws[0].lineLefts[0], 400 + (4161 - 7 * 90) / 2);
    // The moment's right edge meets the right margin at 4561.
    EXPECT_EQ(out.draws[1].lineLefts[0] + out.draws[1].lineWidths[0], 4561);
}

TEST_F(ReceiptLayout, EndsItsOnePageClosesAndFreesItsFonts) {
    const FakePrintout& out = PrintOne(ZidVedo());
    EXPECT_TRUE(out.faults.isEmpty()) << out.faults.join("; ").toStdString();
    EXPECT_EQ(out.pages, 1);
    ASSERT_GE(out.events.size(), 2);
    // EndPage must come before Close, and both must be the last events.
    EXPECT_EQ(out.events.mid(out.events.size() - 2), (QStringList{"EndPage", "Close"}));
    // Zero means the font selected at the start was restored before closing.
    EXPECT_EQ(out.selectedFontAtClose, 0);
    EXPECT_EQ(out.fontsLeftAtClose, 0);
}

TEST_F(ReceiptLayout, SettingsAndTheMomentAreReadWhenPrinting) {
    PrintStayReceipt(ZidVedo(), EstablishmentForPrinting(SettingsStore()));
    // The name and the clock change between the two prints; the second printout must show both new
    // values, so nothing is kept from the first.
    SettingsStore().WriteProfileString(SettingsKey::NombreHotel, "Hotel Luna");
    SetClockForTesting([] { return LocalDateTime{MakeDate(2017, 1, 2), 9, 5, 0}; });
    PrintStayReceipt(ZidVedo(), EstablishmentForPrinting(SettingsStore()));

    ASSERT_EQ(printer.Printouts().size(), 2u);
    const FakePrintout& later = *printer.Printouts()[1];
    EXPECT_EQ(later.draws[1].text, "09:05 - 02/01/2017");
    EXPECT_TRUE(later.draws[2].text.contains("\rHotel Luna\r"));
}

TEST_F(ReceiptLayout, ALongGuestNameWrapsInsideTheMargins) {
    ReceiptFields fields = ZidVedo();
    // 199 characters; a line holds 69 of the text font's 60-unit characters.
    fields.name =
        QString("María Dolores de la Santísima Trinidad Fernández ").repeated(4).trimmed();
    const FakePrintout& out = PrintOne(fields);
    const FakeDraw& body = out.draws.at(3);
    // The body unwrapped has 10 lines (height 10 * 132), so more lines means the name wrapped.
    ASSERT_GT(body.lines.size(), 10);
    for (size_t i = 0; i < body.lineLefts.size(); ++i) {
        EXPECT_GE(body.lineLefts[i], 400) << i;
        EXPECT_LE(body.lineLefts[i] + body.lineWidths[i], 4561) << i;
    }
    EXPECT_TRUE(body.lines[1].startsWith("Nombre: María"));
    // The wrapped lines, joined, must equal the body with "\r" read as spaces, so wrapping loses
    // or alters no word.
    EXPECT_EQ(body.lines.join(' ').simplified(), body.text.split('\r').join(' ').simplified());
    // The total line follows the wrapped body directly.
    EXPECT_EQ(out.draws.at(4).rectangle.top, body.rectangle.top + body.height);
}

TEST_F(ReceiptLayout, NothingHappensWithoutADefaultPrinter) {
    printer.SetNoDefaultPrinter();
    PrintStayReceipt(ZidVedo(), EstablishmentForPrinting(SettingsStore()));
    // One attempt to open a job is made, and with no printer no printout is recorded.
    EXPECT_EQ(printer.OpenRequests(), 1);
    EXPECT_TRUE(printer.Printouts().empty());
}

TEST_F(ReceiptLayout, WhatDoesNotFitOnThePageIsCut) {
    // The drawing rectangle ends at 2800: the block still fits, the body would start below.
    printer.SetPage(MarginedPageRect(0, 0, 4961, 3200));
    const FakePrintout& out = PrintOne(ZidVedo());
    ASSERT_EQ(out.draws.size(), 5u);
    EXPECT_EQ(out.pages, 1);
    // Zero drawn lines for the body and the total means their draws are still made but print
    // nothing, and no second page is started.
    EXPECT_EQ(out.draws[2].drawnLines, 5);
    EXPECT_EQ(out.draws[3].drawnLines, 0);
    EXPECT_EQ(out.draws[4].drawnLines, 0);
}

} // namespace
