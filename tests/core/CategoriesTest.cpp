/*
 * Checks the category lookups against a table of all nineteen categories. CategoryText gives each
 * category's name, and RateForCategory gives its rate with a euro label. Values outside 0 to 18
 * give an empty name and no rate.
 */
#include "core/Categories.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// One row of expected values. The rate is compared exactly as a float, which works because 2.0,
// 1.5, 1.0 and 0.5 are exact in binary. The label uses a decimal comma.
struct CategoryRow {
    EstablishmentCategory category;
    std::string_view text;
    float rate;
    std::string_view label;
};

// The whole table, as the establishment owner chooses it.
const std::array<CategoryRow, 19> kTable{{
    {0, "Hotel 5* Gran Lujo", 2.0f, "2,00 €"},
    {1, "Hotel 5*", 2.0f, "2,00 €"},
    {2, "Hotel 4* superior", 2.0f, "2,00 €"},
    {3, "Hotel 4*", 1.5f, "1,50 €"},
    {4, "Hotel 3* superior", 1.5f, "1,50 €"},
    {5, "Hotel 3*", 1.0f, "1,00 €"},
    {6, "Hotel 2*", 1.0f, "1,00 €"},
    {7, "Hotel 1*", 1.0f, "1,00 €"},
    {8, "Apartamentos 4 llaves superior", 2.0f, "2,00 €"},
    {9, "Apartamentos 4 llaves", 2.0f, "2,00 €"},
    {10, "Apartamentos 3 llaves superior", 1.5f, "1,50 €"},
    {11, "Apartamentos 3 llaves", 1.0f, "1,00 €"},
    {12, "Apartamentos 2 llaves", 1.0f, "1,00 €"},
    {13, "Apartamentos 1 llave", 1.0f, "1,00 €"},
    {14, "vivienda turística", 1.0f, "1,00 €"},
    {15, "Hotel rural, agroturismo, hospederia.", 1.0f, "1,00 €"},
    {16, "Hostal, pensión, posada, campamento, camping.", 0.5f, "0,50 €"},
    {17, "Albergue, refugio.", 0.5f, "0,50 €"},
    {18, "Embarcación de crucero turístico", 1.0f, "1,00 €"},
}};

TEST(Categories, EveryCategoryHasItsTextRateAndLabel) {
    for (const CategoryRow& row : kTable) {
        SCOPED_TRACE(row.category);
        EXPECT_EQ(CategoryText(row.category), row.text);
        const auto rate = RateForCategory(row.category);
        // ASSERT stops this row before rate is dereferenced when there is no value.
        ASSERT_TRUE(rate.has_value());
        EXPECT_EQ(rate->rate, row.rate);
        EXPECT_EQ(rate->label, row.label);
    }
}

TEST(Categories, ValuesOutsideTheTableHaveNoRate) {
    // Covers values just outside both ends of the table and the extremes of the 32-bit range.
    for (EstablishmentCategory category : {-1, -2, 19, 25, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(category);
        EXPECT_FALSE(RateForCategory(category).has_value());
        EXPECT_TRUE(CategoryText(category).empty());
    }
}

} // namespace
