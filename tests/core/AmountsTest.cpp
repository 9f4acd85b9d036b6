#include "core/Amounts.h"

#include <gtest/gtest.h>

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatAmount(c.value, c.separator), c.expected);
    }
}

TEST(FormatAmount, HugeValuesAreWrittenInFull) {
    const std::string text = FormatAmount(1e300);
    EXPECT_EQ(text.size(), 304u);
    EXPECT_EQ(text.substr(0, 4), "1000");
    EXPECT_EQ(text.substr(text.size() - 3), ".00");
}

} // namespace
