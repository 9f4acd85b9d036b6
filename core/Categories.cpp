/*
 * Maps a category index to its string-table text and to its original rate, giving nothing for
 * indexes outside 0 to 18.
 */
#include "core/Categories.h"

#include "res/StringTable.h"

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
    return kOriginalRates[static_cast<size_t>(category)];
}
