#pragma once

#include "core/Dates.h"

#include <cstdint>
#include <optional>
#include <string_view>

// Why a stay's input is refused, in the order the checks run.
enum class StayInputError {
    NoCategory,
    PersonsMissing,
    PersonsTooMany,
    RangeTooLong,
    DatesNotOrdered,
    ArrivalTooEarly,
};

// How a refusal is shown: message and caption string ids, and whether the focus then moves
// to the persons field.
struct StayInputRefusal {
    int textId;
    int captionId;
    bool focusPersons;
};

constexpr std::int32_t kMaxPersons = 999;
constexpr std::int32_t kMaxNights = 180;
constexpr CalendarDate kEarliestArrival = MakeDate(2016, 7, 1);

// The first failing check, or nothing when the stay can be computed. A stay in which somebody
// is exempt may have no paying persons (its tax is 0).
std::optional<StayInputError> ValidateStayInput(float rate, std::int32_t persons,
                                                CalendarDate arrival, CalendarDate departure,
                                                bool someoneExempt = false);

StayInputRefusal RefusalFor(StayInputError error);

// The persons field as the form reads it: an optional sign and decimal digits, surrounding
// spaces allowed. Empty text, anything else, and numbers outside 32 bits read as 0.
std::int32_t ReadPersons(std::string_view text);
