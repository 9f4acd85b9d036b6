/*
 * Checks the strict date readers, the formatters and the clock that tests can replace.
 * ParseIsoDate reads yyyy-mm-dd and ParseDisplayDate reads dd/mm/yyyy. Each accepts only two-digit
 * days and months, a real calendar day and no extra characters.
 */
#include "core/Dates.h"
#include "core/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Dates, StrictReadersAcceptOnlyWholeExistingDates) {
    struct Case {
        std::string_view text;
        bool iso;
        std::optional<CalendarDate> expected;
    };
    // 2016-02-29 is accepted as a leap day but 2017-02-29 is refused. A trailing space, a
    // one-digit day or month, or the other reader's separator also refuses.
    const Case cases[] = {
        {"2016-07-01", true, MakeDate(2016, 7, 1)},  {"2016-02-29", true, MakeDate(2016, 2, 29)},
        {"2017-02-29", true, std::nullopt},          {"2016-13-01", true, std::nullopt},
        {"2016-7-01", true, std::nullopt},           {"2016-07-01 ", true, std::nullopt},
        {"2016/07/01", true, std::nullopt},          {"", true, std::nullopt},
        {"01/07/2016", false, MakeDate(2016, 7, 1)}, {"31/12/2035", false, MakeDate(2035, 12, 31)},
        {"31/04/2017", false, std::nullopt},         {"1/07/2016", false, std::nullopt},
        {"01-07-2016", false, std::nullopt},         {"//", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The iso flag chooses which reader is tried on the text.
        EXPECT_EQ(c.iso ? ParseIsoDate(c.text) : ParseDisplayDate(c.text), c.expected);
    }
}

TEST(Dates, FormatsKeepLeadingZeros) {
    EXPECT_EQ(FormatIsoDate(MakeDate(2016, 7, 1)), "2016-07-01");
    EXPECT_EQ(FormatDisplayDate(MakeDate(2016, 7, 1)), "01/07/2016");
    // Adding 7 days to 28 December 2016 crosses the year end and gives 4 January 2017.
    EXPECT_EQ(AddDays(MakeDate(2016, 12, 28), 7), MakeDate(2017, 1, 4));
}

TEST(Clock, PrintMomentUsesTheInjectedClock) {
    // The clock is fixed at 23:59:58. The print moment shows hours and minutes, with no seconds,
    // before the date.
    SetClockForTesting([] { return LocalDateTime{MakeDate(2016, 12, 31), 23, 59, 58}; });
    EXPECT_EQ(FormatPrintMoment(CurrentLocalTime()), "23:59 - 31/12/2016");
    EXPECT_EQ(Today(), MakeDate(2016, 12, 31));
    // An empty function brings back the real clock, after which Today no longer returns the fixed
    // day.
    SetClockForTesting({});
    EXPECT_NE(Today(), MakeDate(2016, 12, 31));
}

} // namespace
