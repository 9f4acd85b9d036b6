/*
 * Tests how a stay's input is checked before a quote: `ValidateStayInput` returns the first
 * refusal in a fixed order, `RefusalFor` maps each refusal to its resource text, caption and
 * focus, and `ReadPersons` turns the persons field's text into a number. `ReadPersons` returns
 * negatives as they are, and `ValidateStayInput` then refuses them as persons missing.
 */
#include "core/StayValidation.h"

#include "res/StringTable.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// `expected` is empty when the input is accepted.
struct ValidationCase {
    const char* what;
    float rate;
    std::int32_t persons;
    CalendarDate arrival;
    CalendarDate departure;
    std::optional<StayInputError> expected;
};

// The rows fix the order: a rate at or below zero refuses the category before anything else,
// persons are refused before dates, and a range over 180 nights is refused before an arrival
// earlier than 1 July 2016. Zero or negative nights give `DatesNotOrdered`, and 1 July to 28
// December 2016 is exactly 180 nights, so it is accepted.
const ValidationCase kCases[] = {
    {"accepted", 2.0f, 2, MakeDate(2016, 7, 1), MakeDate(2016, 7, 8), std::nullopt},
    {"all wrong: category first", 0.0f, 0, MakeDate(2015, 1, 1), MakeDate(2014, 1, 1),
     StayInputError::NoCategory},
    {"negative rate", -1.0f, 2, MakeDate(2016, 7, 1), MakeDate(2016, 7, 8),
     StayInputError::NoCategory},
    {"no persons before dates", 1.0f, 0, MakeDate(2016, 7, 8), MakeDate(2016, 7, 1),
     StayInputError::PersonsMissing},
    {"negative persons", 1.0f, -5, MakeDate(2016, 7, 1), MakeDate(2016, 7, 8),
     StayInputError::PersonsMissing},
    {"999 persons", 1.0f, 999, MakeDate(2016, 7, 1), MakeDate(2016, 7, 8), std::nullopt},
    {"1000 persons", 1.0f, 1000, MakeDate(2016, 7, 1), MakeDate(2016, 7, 8),
     StayInputError::PersonsTooMany},
    {"180 nights", 1.0f, 1, MakeDate(2016, 7, 1), MakeDate(2016, 12, 28), std::nullopt},
    {"181 nights", 1.0f, 1, MakeDate(2016, 7, 1), MakeDate(2016, 12, 29),
     StayInputError::RangeTooLong},
    {"same day", 1.0f, 1, MakeDate(2016, 7, 1), MakeDate(2016, 7, 1),
     StayInputError::DatesNotOrdered},
    {"departure first", 1.0f, 1, MakeDate(2016, 7, 5), MakeDate(2016, 7, 1),
     StayInputError::DatesNotOrdered},
    {"30 June 2016", 1.0f, 1, MakeDate(2016, 6, 30), MakeDate(2016, 7, 1),
     StayInputError::ArrivalTooEarly},
    {"too long before too early", 1.0f, 1, MakeDate(2015, 1, 1), MakeDate(2015, 12, 31),
     StayInputError::RangeTooLong},
    {"over the spring clock change", 1.0f, 1, MakeDate(2017, 3, 26), MakeDate(2017, 3, 27),
     std::nullopt},
};

TEST(ValidateStayInput, RefusesInTheFixedOrder) {
    for (const ValidationCase& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ValidateStayInput(c.rate, c.persons, c.arrival, c.departure), c.expected);
    }
}

// The text is compared exactly, including the trailing space of the early-arrival message. Only
// the two persons refusals move focus to the persons field.
TEST(ValidateStayInput, EachRefusalHasItsTextCaptionAndFocus) {
    struct Row {
        StayInputError error;
        std::string_view text;
        std::string_view caption;
        bool focusPersons;
    };
    const Row rows[] = {
        {StayInputError::NoCategory, "Seleccionar establecimiento.", "Seleccionar establecimiento",
         false},
        {StayInputError::PersonsMissing, "Ingresar número de personas. No puede estar en blanco.",
         "Error numero de personas", true},
        {StayInputError::PersonsTooMany, "Número de personas máximo 999.",
         "Error numero de personas", true},
        {StayInputError::RangeTooLong,
         "Error en las fechas. El rango no puede ser mayor de 180 días.", "Error en las fechas",
         false},
        {StayInputError::DatesNotOrdered,
         "Error en las fechas. Por favor seleccionar fechas correctas.", "Error en las fechas",
         false},
        {StayInputError::ArrivalTooEarly, "Fecha llegada tiene que ser mínimo 01/07/2016. ",
         "Error en las fechas", false},
    };
    for (const Row& row : rows) {
        const StayInputRefusal refusal = RefusalFor(row.error);
        EXPECT_EQ(LoadResourceString(refusal.textId), row.text);
        EXPECT_EQ(LoadResourceString(refusal.captionId), row.caption);
        EXPECT_EQ(refusal.focusPersons, row.focusPersons);
    }
}

// Surrounding spaces and one leading sign are accepted. Empty text, letters, inner spaces, a bare
// or doubled sign and non-ASCII digits read as 0. A value past `INT32_MAX` also reads as 0 rather
// than being clamped.
TEST(ReadPersons, ReadsWhatTheFormWouldRead) {
    struct Case {
        std::string_view text;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"2", 2},
        {"999", 999},
        {" 12 ", 12},
        {"", 0},
        {"abc", 0},
        {"12abc", 0},
        {"-5", -5},
        {"+7", 7},
        {"2147483647", INT32_MAX},
        {"2147483648", 0},
        {"1099511627776", 0},
        {"1 2", 0},
        {"-", 0},
        {"+-3", 0},
        {"٣", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadPersons(c.text), c.expected);
    }
}

} // namespace
