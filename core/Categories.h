#pragma once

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

// The label shown while no category has been applied.
inline constexpr std::string_view kNoRateLabel = "0 €";

// The category's text from the string table; empty for a value outside 0 to 18.
std::string_view CategoryText(EstablishmentCategory category);

// The rate and its label; no rate for a value outside 0 to 18 (never a default row).
std::optional<CategoryRate> RateForCategory(EstablishmentCategory category);
