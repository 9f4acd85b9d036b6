#include "core/Categories.h"

#include "res/StringTable.h"

#include <array>

namespace {

constexpr CategoryRate kRate200{2.0f, "2,00 €"};
constexpr CategoryRate kRate150{1.5f, "1,50 €"};
constexpr CategoryRate kRate100{1.0f, "1,00 €"};
constexpr CategoryRate kRate050{0.5f, "0,50 €"};

// Rates by category index: five-star hotels and four-key apartments pay the most; cruise
// ships (18) pay 1,00 although their neighbours 16 and 17 pay 0,50.
constexpr std::array<CategoryRate, kLastCategory + 1> kRates{
    kRate200, kRate200, kRate200, kRate150, kRate150, kRate100, kRate100,
    kRate100, kRate200, kRate200, kRate150, kRate100, kRate100, kRate100,
    kRate100, kRate100, kRate050, kRate050, kRate100,
};

} // namespace

std::string_view CategoryText(EstablishmentCategory category) {
    if (!IsValidCategory(category)) {
        return {};
    }
    return LoadResourceString(IDS_CATEGORY_FIRST + category);
}

std::optional<CategoryRate> RateForCategory(EstablishmentCategory category) {
    if (!IsValidCategory(category)) {
        return std::nullopt;
    }
    return kRates[static_cast<size_t>(category)];
}
