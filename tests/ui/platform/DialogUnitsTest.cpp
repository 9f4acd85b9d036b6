/*
 * Checks the dialog-unit conversions against a table: every row fits x = units × 3/2 and y = units
 * × 13/8 with halves rounded up, for example 35 → 52.5 → 53 and 35 → 56.875 → 57.
 */
#include "tests/support/DialogUnitsInPixels.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogUnitsTest, ConvertsWithTheTemplateFontsBaseUnitsRoundingHalvesUp) {
    const struct {
        int units;
        int x;
        int y;
    } cases[]{
        {0, 0, 0},       {6, 9, 10},      {12, 18, 20},    {14, 21, 23},      {35, 53, 57},
        {127, 191, 206}, {194, 291, 315}, {309, 464, 502}, {669, 1004, 1087},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DialogUnitsToPixelsX(c.units), c.x) << c.units;
        EXPECT_EQ(DialogUnitsToPixelsY(c.units), c.y) << c.units;
    }
    // A rectangle converts each field on its own axis: 24 × 13/8 = 39, and 14 × 13/8 = 22.75,
    // which rounds to 23.
    EXPECT_EQ(DialogUnitsToPixels(54, 24, 150, 14), QRect(81, 39, 225, 23));
    EXPECT_EQ(DialogUnitsToPixels(309, 194), QSize(464, 315));
}

} // namespace
