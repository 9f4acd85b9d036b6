/*
 * Checks FormatAmount, which writes a double with two decimals and a chosen separator. It is
 * tested on fixed cases, against snprintf's "%.2f" over 200000 generated values, and on a value
 * too large for a short fixed width.
 */
#include "core/Amounts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

TEST(FormatAmount, TwoDecimalsCorrectlyRoundedWithTheChosenSeparator) {
    struct Case {
        double value;
        char separator;
        std::string expected;
    };
    const Case cases[] = {
        {28.0, '.', "28.00"},
        {30.8, ',', "30,80"},
        {2.0, '.', "2.00"},
        {1234.05, '.', "1234.05"},
        {175274.55, ',', "175274,55"},
        {0.125, '.', "0.12"},
        {0.375, '.', "0.38"},
        {0.0, ',', "0,00"},
        {-1.5, '.', "-1.50"},
        {-0.0, '.', "-0.00"},
        {-0.001, '.', "-0.00"},
        {1e9 + 0.25, '.', "1000000000.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatAmount(c.value, c.separator), c.expected);
    }
}

// Every amount is written as the C library's "%.2f" writes it: amounts of every size, the
// halfway cases among them.
TEST(FormatAmount, AgreesWithPrintf) {
    std::uint64_t seed = 7;
    // Each call advances a 64-bit linear congruential state, which wraps modulo 2^64, and returns
    // its top 53 bits. The fixed seed makes every run draw the same values.
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return seed >> 11;
    };
    for (int i = 0; i < 200000; ++i) {
        // The scale runs from 10^-4 to 10^11, so values reach about 999.999 × 10^11.
        const double scale = std::pow(10.0, static_cast<double>(next() % 16) - 4);
        double value = static_cast<double>(next() % 1000000) / 1000.0 * scale;
        if (i % 3 == 0) {
            value = static_cast<double>(next() % 100000) / 8.0; // exact eighths: ties
        }
        // Because i % 6 == 0 is both a tie and negated, while i % 6 == 3 is a tie left positive,
        // ties are checked with both signs.
        if (i % 2 == 0) {
            value = -value;
        }
        char expected[512];
        std::snprintf(expected, sizeof expected, "%.2f", value);
        ASSERT_EQ(FormatAmount(value), expected) << value;
    }
}

// The double nearest 1e300 has 301 integer digits. With ".00" added, the text is 304 characters,
// with no exponent.
TEST(FormatAmount, HugeValuesAreWrittenInFull) {
    const std::string text = FormatAmount(1e300);
    EXPECT_EQ(text.size(), 304u);
    EXPECT_EQ(text.substr(0, 4), "1000");
    EXPECT_EQ(text.substr(text.size() - 3), ".00");
}

} // namespace
