#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Index into the category table, 0 to 18; any other value means no category is configured.
using EstablishmentCategory = std::int32_t;

constexpr EstablishmentCategory kFirstCategory = 0;
constexpr EstablishmentCategory kLastCategory = 18;

constexpr bool IsValidCategory(EstablishmentCategory category) {
    return category >= kFirstCategory && category <= kLastCategory;
}

// The nightly rate per person of a category and the fixed label shown for it ("2,00 €").
struct CategoryRate {
    float rate;
    std::string_view label;
};

constexpr std::size_t kCategoryCount = kLastCategory + 1;

// The rate of every category in index order, as the tax began on 1 July 2016: five-star
// hotels and four-key apartments pay the most; cruise ships (18) pay 1,00 although their
// neighbours 16 and 17 pay 0,50.
inline constexpr std::array<CategoryRate, kCategoryCount> kOriginalRates = [] {
    constexpr CategoryRate r200{2.0f, "2,00 €"};
    constexpr CategoryRate r150{1.5f, "1,50 €"};
    constexpr CategoryRate r100{1.0f, "1,00 €"};
    constexpr CategoryRate r050{0.5f, "0,50 €"};
    return std::array<CategoryRate, kCategoryCount>{
        r200, r200, r200, r150, r150, r100, r100, r100, r200, r200,
        r150, r100, r100, r100, r100, r100, r050, r050, r100,
    };
}();

// The label shown while no category has been applied.
inline constexpr std::string_view kNoRateLabel = "0 €";

// The category's text from the string table; empty for a value outside 0 to 18.
std::string_view CategoryText(EstablishmentCategory category);

// The rate and its label; no rate for a value outside 0 to 18 (never a default row).
std::optional<CategoryRate> RateForCategory(EstablishmentCategory category);
