// Values as every register stores them, and the ids it gives.
#include "register/StoredValues.h"
#include "register/RecordId.h"
#include "tests/support/QStringPrint.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each case below is formatted on its own. The random loop then compares the result with snprintf
// over amounts up to one million.
TEST(StoredValues, AmountsHaveTwoDecimalsAndAPoint) {
    const struct {
        double amount;
        const char* text;
    } cases[] = {
        {2.0, "2.00"},           {12.5, "12.50"},          {1234.05, "1234.05"},
        {0.0, "0.00"},           {0.125, "0.12"},          {0.375, "0.38"}, // exact halves to even
        {2.675, "2.67"},         {1.005, "1.00"},                           // just below the half
        {159340.5, "159340.50"}, {175274.55, "175274.55"}, {1e6, "1000000.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatRegisterAmount(c.amount), c.text) << c.amount;
    }
    // The same digits as "%.2f" under the C locale, over many cent values and their
    // neighbours.
    std::mt19937 random(175274);
    // Cent counts from 0 to 100000000, so amounts run from 0.00 to 1000000.00.
    std::uniform_int_distribution<long long> cents(0, 100000000);
    for (int i = 0; i < 20000; ++i) {
        // The term (i % 3 - 1) cycles through -1, 0 and +1, so each amount sits 1e-9 below,
        // exactly on, or 1e-9 above a cent value. For example, i = 5 gives 5 % 3 - 1 = 1.
        const double amount = static_cast<double>(cents(random)) / 100 + (i % 3 - 1) * 1e-9;
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.2f", amount);
        // ASSERT_EQ stops at the first mismatch, so a faulty formatter reports one amount rather
        // than up to 20000.
        ASSERT_EQ(FormatRegisterAmount(amount), expected);
    }
}

// Leading zeros and a single minus sign are accepted. A plus sign, spaces, decimals, exponents,
// trailing text and digits from other scripts give nullopt. The minimum is written
// -9223372036854775807 - 1 because 9223372036854775808 does not fit a long long before negation.
// That same text, one past the maximum, must be rejected.
TEST(ParseRecordId, AcceptsOnlyADecimalInteger) {
    const struct {
        QString text;
        std::optional<RecordId> id;
    } cases[] = {
        {u"17"_s, 17},
        {u"0"_s, 0},
        {u"-5"_s, -5},
        {u"007"_s, 7},
        {u"9223372036854775807"_s, 9223372036854775807},
        {u"-9223372036854775808"_s, -9223372036854775807 - 1},
        {u""_s, std::nullopt},
        {u"-"_s, std::nullopt},
        {u"+5"_s, std::nullopt},
        {u" 5"_s, std::nullopt},
        {u"5 "_s, std::nullopt},
        {u"5a"_s, std::nullopt},
        {u"1.0"_s, std::nullopt},
        {u"1e3"_s, std::nullopt},
        {u"9223372036854775808"_s, std::nullopt},
        {u"١٧"_s, std::nullopt},   // Arabic-Indic digits
        {u"１７"_s, std::nullopt}, // full-width digits
        {u"17 OR 1=1"_s, std::nullopt},
        {u"17; DROP TABLE base"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        // Streaming the text into the failure message names the case that failed.
        EXPECT_EQ(ParseRecordId(c.text), c.id) << c.text.toStdString();
    }
}

} // namespace
