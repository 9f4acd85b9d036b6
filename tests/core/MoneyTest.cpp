/*
 * Checks Money, an amount held as signed cents. It tests the amount's text with either separator
 * and how FromStored reads stored doubles, rounding them as "%.2f" prints them and refusing NaN,
 * infinities and magnitudes at or above kLargestStored. It also tests the round trip through
 * Stored. The random runs compare texts with snprintf, so what is written matches what the C
 * library prints.
 */
#include "core/Money.h"
#include "tests/support/MoneyValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

TEST(Money, TextsWithTheChosenSeparator) {
    struct Case {
        std::int64_t cents;
        char separator;
        std::string expected;
    };
    // The int64 extremes are written in full. The minimum, one cent larger in magnitude than the
    // maximum, ends in ".08".
    const Case cases[] = {
        {0, '.', "0.00"},
        {5, ',', "0,05"},
        {1250, '.', "12.50"},
        {1250, ',', "12,50"},
        {-5, '.', "-0.05"},
        {-123405, ',', "-1234,05"},
        {17527455, '.', "175274.55"},
        {std::numeric_limits<std::int64_t>::max(), '.', "92233720368547758.07"},
        {std::numeric_limits<std::int64_t>::min(), '.', "-92233720368547758.08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cents);
        EXPECT_EQ(Money::FromCents(c.cents).Text(c.separator), c.expected);
        // AppendTo adds after the existing text rather than replacing it.
        std::string appended = "x";
        Money::FromCents(c.cents).AppendTo(appended, c.separator);
        EXPECT_EQ(appended, "x" + c.expected);
    }
}

// A stored value is read as the cents "%.2f" writes for it, so what is read is what was
// written: binary values just below or above a half cent, ties, signs, the largest values.
TEST(Money, AStoredValueIsReadAsTheCentsItIsWrittenWith) {
    struct Case {
        double stored;
        std::int64_t cents;
    };
    // Values are read by the double actually held, not the decimal written. 1.005, 2.675 and 1.015
    // are held just below their half cent, so they read 100, 267 and 101. -0.005 is held just
    // beyond it, so it reads -1. 999999999999999.9 is held as 999999999999999.875, a tie that goes
    // to the even cent, giving 99999999999999988.
    const Case cases[] = {
        {12.5, 1250},
        {0.125, 12},
        {0.375, 38},
        {1.005, 100},
        {2.675, 267},
        {1.015, 101},
        {-1.5, -150},
        {-0.001, 0},
        {-0.005, -1},
        {0.1 + 0.2, 30},
        {1234567.891, 123456789},
        {3e-7, 0},
        {1e9 + 0.25, 100000000025},
        {999999999999999.9, 99999999999999988},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::optional<Money> read = Money::FromStored(c.stored);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->Cents(), c.cents);
    }
    // The fixed seed makes every run draw the same values.
    std::mt19937_64 random(20161201);
    for (int i = 0; i < 300000; ++i) {
        // The scale runs from 10^-4 to 10^13. Values at or above kLargestStored are then skipped,
        // because FromStored refuses them.
        const double scale = std::pow(10.0, static_cast<double>(random() % 18) - 4);
        double value = static_cast<double>(random() % 1000000) / 1000.0 * scale;
        if (i % 3 == 0) {
            value = static_cast<double>(random() % 100000000) / 8.0; // exact eighths: ties
        }
        value = i % 2 == 0 ? value : -value;
        if (std::fabs(value) >= Money::kLargestStored) {
            continue;
        }
        char printed[512];
        std::snprintf(printed, sizeof printed, "%.2f", value);
        // Every value that reaches this line is below kLargestStored, so a reading is expected and
        // is dereferenced without a check.
        const std::string text = Money::FromStored(value)->Text();
        // A negative value that rounds to no cents is printed "-0.00".
        ASSERT_EQ(text == "0.00" && printed[0] == '-' ? "-" + text : text, printed) << value;
    }
}

TEST(Money, ValuesThatAreNoStorableAmountAreNotRead) {
    // kLargestStored itself is refused, so the limit excludes that value.
    const double refused[] = {std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              Money::kLargestStored,
                              -Money::kLargestStored,
                              1e300};
    for (const double value : refused) {
        EXPECT_FALSE(Money::FromStored(value).has_value()) << value;
    }
}

// What is written as a REAL is read back as the same cents, and written as the same text.
TEST(Money, AnAmountStoredAsARealReadsBackTheSame) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 300000; ++i) {
        // Magnitudes stay below 10^13 cents, and every second one is negated.
        const auto magnitude = static_cast<std::int64_t>(random() % 10000000000000ull);
        const Money amount = Money::FromCents(i % 2 == 0 ? magnitude : -magnitude);
        // Stored gives the double written for the amount. Reading it back must give the same
        // cents, and printing it with "%.2f" must give the same text as Text.
        const std::optional<Money> read = Money::FromStored(amount.Stored());
        ASSERT_TRUE(read.has_value());
        ASSERT_EQ(*read, amount) << amount.Cents();
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.2f", amount.Stored());
        ASSERT_EQ(amount.Text(), printed);
    }
}

} // namespace
