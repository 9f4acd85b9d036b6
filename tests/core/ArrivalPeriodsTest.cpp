/*
 * Checks SplitIntoPeriods, which cuts an inclusive range of arrival dates into labelled calendar
 * periods. The first and last periods are clipped to the range. Each result is compared as one
 * text built by Describe.
 */
#include "core/ArrivalPeriods.h"

#include <gtest/gtest.h>

namespace {

// Writes one line per period as "label first..last" in ISO dates, so one string comparison checks
// the whole split.
std::string Describe(const std::vector<ArrivalPeriod>& periods) {
    std::string text;
    for (const ArrivalPeriod& period : periods) {
        text += period.label + " " + FormatIsoDate(period.first) + ".." +
                FormatIsoDate(period.last) + "\n";
    }
    return text;
}

TEST(ArrivalPeriods, SplitTheRangeAtCalendarBoundaries) {
    EXPECT_EQ(Describe(SplitIntoPeriods(MakeDate(2016, 8, 15), MakeDate(2017, 2, 10),
                                        PeriodKind::Quarter)),
              "2016-3T 2016-08-15..2016-09-30\n"
              "2016-4T 2016-10-01..2016-12-31\n"
              "2017-1T 2017-01-01..2017-02-10\n");
    // A month split across a year end and a leap February: 2016-02 ends on the 29th, and one-day
    // periods at both ends are kept.
    EXPECT_EQ(
        Describe(SplitIntoPeriods(MakeDate(2015, 12, 31), MakeDate(2016, 3, 1), PeriodKind::Month)),
        "2015-12 2015-12-31..2015-12-31\n"
        "2016-01 2016-01-01..2016-01-31\n"
        "2016-02 2016-02-01..2016-02-29\n"
        "2016-03 2016-03-01..2016-03-01\n");
    // Starting in year 0, only the first 30 characters are compared: the whole first year and the
    // start of the next.
    EXPECT_EQ(Describe(SplitIntoPeriods(MakeDate(0, 1, 1), MakeDate(2016, 7, 1), PeriodKind::Year))
                  .substr(0, 30),
              "0000 0000-01-01..0000-12-31\n00");
    EXPECT_EQ(Describe(SplitIntoPeriods(MakeDate(9999, 12, 31), MakeDate(9999, 12, 31),
                                        PeriodKind::Quarter)),
              "9999-4T 9999-12-31..9999-12-31\n");
    // A first date after the last gives no periods.
    EXPECT_TRUE(
        SplitIntoPeriods(MakeDate(2016, 7, 20), MakeDate(2016, 7, 10), PeriodKind::Month).empty());
}

} // namespace
