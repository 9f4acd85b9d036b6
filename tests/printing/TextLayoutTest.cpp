#include "printing/TextLayout.h"

#include "tests/support/QStringPrint.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Every character 10 units wide, lines 20 units tall with 2 of external leading.
TextMetrics FixedMetrics() {
    TextMetrics metrics;
    metrics.advance = [](QStringView piece) { return 10.0 * piece.size(); };
    metrics.cellHeight = 20;
    metrics.externalLeading = 2;
    metrics.averageCharWidth = 10;
    return metrics;
}

// Left, top, right, bottom: 1000 units wide, room for 100 characters, so no case laid out in it
// wraps.
constexpr PageRectangle kWide{100, 1000, 1100, 5000};

QStringList LineTexts(const TextLayout& layout) {
    QStringList texts;
    for (const LaidOutLine& line : layout.lines) {
        texts << line.text;
    }
    return texts;
}

struct BreakCase {
    const char* name;
    QString text;
    QStringList lines;
};

TEST(TextLayout, CarriageReturnsStartLinesAndTwoLeaveAnEmptyOne) {
    const BreakCase cases[] = {
        {"single line", "Factura", {"Factura"}},
        {"carriage return", "Referencia: A-17\rNombre: Zid", {"Referencia: A-17", "Nombre: Zid"}},
        {"two carriage returns", "Factura\r\rImpuesto", {"Factura", "", "Impuesto"}},
        {"leading carriage return", "\rTOTAL:   30,80", {"", "TOTAL:   30,80"}},
        {"CR LF is one break", "a\r\nb", {"a", "b"}},
        {"LF alone", "a\nb", {"a", "b"}},
        {"empty text is one empty line", "", {""}},
        {"trailing carriage return", "a\r", {"a", ""}},
    };
    for (const BreakCase& c : cases) {
        const TextLayout layout = LayOutText(c.text, kWide, kTextWordBreak, FixedMetrics());
        EXPECT_EQ(LineTexts(layout), c.lines) << c.name;
        // Without kTextExternalLeading each line adds exactly 20, and even an empty text counts as
        // one line.
        EXPECT_EQ(layout.height, 20 * c.lines.size()) << c.name;
    }
}

TEST(TextLayout, WordBreakWrapsAtBlanksInsideTheRectangle) {
    // 100 units wide holds exactly ten characters of 10 units.
    const PageRectangle tenCharacters{0, 0, 100, 1000};
    // "uno     dos" would need 11 characters, so the break falls in the blanks and they vanish.
    // "dos tres" fits in 8, but adding " cuatro" would need 15.
    const BreakCase cases[] = {
        {"words", "uno dos tres cuatro", {"uno dos", "tres", "cuatro"}},
        {"exact fit", "0123456789", {"0123456789"}},
        {"blanks at the break are dropped",
         "uno     dos tres cuatro",
         {"uno", "dos tres", "cuatro"}},
        {"leading blanks of a paragraph stay", "  uno", {"  uno"}},
        {"a word wider than the line is cut between characters",
         "abcdefghijklmnopqrstuvwxy z",
         {"abcdefghij", "klmnopqrst", "uvwxy z"}},
        {"each paragraph wraps on its own", "uno dos tres\rcuatro", {"uno dos", "tres", "cuatro"}},
    };
    for (const BreakCase& c : cases) {
        const TextLayout layout = LayOutText(c.text, tenCharacters, kTextWordBreak, FixedMetrics());
        EXPECT_EQ(LineTexts(layout), c.lines) << c.name;
        for (const LaidOutLine& line : layout.lines) {
            EXPECT_LE(line.width, tenCharacters.Width()) << c.name;
        }
    }

    const TextLayout unwrapped =
        LayOutText("uno dos tres cuatro", tenCharacters, 0, FixedMetrics());
    EXPECT_EQ(LineTexts(unwrapped), QStringList{"uno dos tres cuatro"});
}

TEST(TextLayout, LinesAreAlignedInTheRectangle) {
    const PageRectangle r{400, 0, 1400, 1000};
    const struct {
        PrintTextFlags flags;
        qreal left;
    } cases[] = {{kTextLeft, 400}, {kTextCenter, 400 + (1000 - 70) / 2.0}, {kTextRight, 1330}};
    for (const auto& c : cases) {
        const TextLayout layout =
            LayOutText("Factura", r, c.flags | kTextWordBreak, FixedMetrics());
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_DOUBLE_EQ(layout.lines[0].left, c.left) << c.flags;
    }
}

TEST(TextLayout, TabsExpandToEveryEighthAverageCharacter) {
    // Stops fall every 8 × 10 = 80 units. "ab" ends at 20, so the first tab jumps to 80. "c" ends
    // at 90, and two tabs reach 160 and then 240, where "d" ends the line at 250. Each tab starts
    // a new run.
    const TextLayout expanded = LayOutText("ab\tc\t\td", kWide, kTextExpandTabs, FixedMetrics());
    ASSERT_EQ(expanded.lines.size(), 1u);
    const std::vector<TextRun>& runs = expanded.lines[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].x, 0);
    EXPECT_EQ(runs[0].text, "ab");
    EXPECT_EQ(runs[1].x, 80);
    EXPECT_EQ(runs[1].text, "c");
    EXPECT_EQ(runs[2].x, 240);
    EXPECT_EQ(runs[2].text, "d");
    EXPECT_EQ(expanded.lines[0].width, 250);

    // Without kTextExpandTabs the tab is kept as a character inside one run.
    const TextLayout kept = LayOutText("ab\tc", kWide, 0, FixedMetrics());
    ASSERT_EQ(kept.lines[0].runs.size(), 1u);
    EXPECT_EQ(kept.lines[0].runs[0].text, "ab\tc");
}

TEST(TextLayout, ExternalLeadingIsAddedToEveryLineWhenAsked) {
    const TextLayout with = LayOutText("a\rb\rc", kWide, kTextExternalLeading, FixedMetrics());
    // Leading goes after every line, the last included: 3 × (20 + 2) = 66, against 3 × 20 = 60
    // without the flag.
    EXPECT_EQ(with.height, 66);
    EXPECT_EQ(with.lines[1].top, kWide.top + 22);
    EXPECT_EQ(with.lines[2].top, kWide.top + 44);
    EXPECT_EQ(LayOutText("a\rb\rc", kWide, 0, FixedMetrics()).height, 60);
}

TEST(TextLayout, LinesBelowTheBottomAreCutButCounted) {
    const PageRectangle shallow{0, 100, 1000, 150};
    // The rectangle is only 50 tall, so the third line, starting at 144, cannot fit. It still adds
    // its 22 to the height.
    const TextLayout layout =
        LayOutText("uno\rdos\rtres", shallow, kTextExternalLeading, FixedMetrics());
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_TRUE(layout.lines[0].drawn);  // 100 to 120
    EXPECT_TRUE(layout.lines[1].drawn);  // 122 to 142
    EXPECT_FALSE(layout.lines[2].drawn); // 144 to 164 reaches below 150
    EXPECT_EQ(layout.height, 66);

    const PageRectangle pastTheBottom{0, 200, 1000, 150};
    // The top lies below the bottom, so even the first line is not drawn, yet the height still
    // counts it.
    const TextLayout none = LayOutText("uno", pastTheBottom, 0, FixedMetrics());
    EXPECT_FALSE(none.lines[0].drawn);
    EXPECT_EQ(none.height, 20);
}

} // namespace
