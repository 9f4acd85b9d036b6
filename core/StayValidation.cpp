/*
 * Checks a stay's rate, persons and dates in a fixed order and reports the first failure. It also
 * maps each failure to its message, caption and focus choice, and reads the persons field as the
 * form does. RefusalFor turns the returned error into what the form shows.
 */
#include "core/StayValidation.h"

#include "core/TaxQuote.h"
#include "res/StringTable.h"

#include <charconv>
#include <limits>

std::optional<StayInputError> ValidateStayInput(float rate, std::int32_t persons,
                                                CalendarDate arrival, CalendarDate departure,
                                                bool someoneExempt) {
    // Written as a negated comparison so that a NaN rate, which compares false, is also refused as
    // no category.
    if (!(rate > 0.0f)) {
        return StayInputError::NoCategory;
    }
    // With someone exempt, zero persons passes, so the lower bound drops from 1 to 0.
    if (persons < (someoneExempt ? 0 : 1)) {
        return StayInputError::PersonsMissing;
    }
    if (persons > kMaxPersons) {
        return StayInputError::PersonsTooMany;
    }
    const std::int32_t nights = CountNights(arrival, departure);
    // Too long is tested before out of order.
    if (nights > kMaxNights) {
        return StayInputError::RangeTooLong;
    }
    // Zero nights (departure on the arrival day) and negative nights (departure first) both end
    // here.
    if (nights < 1) {
        return StayInputError::DatesNotOrdered;
    }
    if (std::chrono::sys_days{arrival} < std::chrono::sys_days{kEarliestArrival}) {
        return StayInputError::ArrivalTooEarly;
    }
    return std::nullopt;
}

StayInputRefusal RefusalFor(StayInputError error) {
    switch (error) {
    case StayInputError::NoCategory:
        return {IDS_NO_CATEGORY, IDS_NO_CATEGORY_CAPTION, false};
    case StayInputError::PersonsMissing:
        return {IDS_PERSONS_MISSING, IDS_PERSONS_CAPTION, true};
    case StayInputError::PersonsTooMany:
        return {IDS_PERSONS_TOO_MANY, IDS_PERSONS_CAPTION, true};
    case StayInputError::RangeTooLong:
        return {IDS_RANGE_TOO_LONG, IDS_DATES_CAPTION, false};
    case StayInputError::DatesNotOrdered:
        return {IDS_DATES_NOT_ORDERED, IDS_DATES_CAPTION, false};
    case StayInputError::ArrivalTooEarly:
        return {IDS_ARRIVAL_TOO_EARLY, IDS_DATES_CAPTION, false};
    }
    return {IDS_NO_CATEGORY, IDS_NO_CATEGORY_CAPTION, false};
}

std::int32_t ReadPersons(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    // from_chars accepts a leading '-' but not '+', so "+5" reads as 5 once the '+' is dropped;
    // "+-5" is refused here instead of reading as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return 0;
        }
    }
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // An out-of-range number gives an error code, and trailing text leaves ptr short of end; both
    // read as 0, so "12a" gives 0.
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return 0;
    }
    return value;
}
