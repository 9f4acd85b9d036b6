#include "core/StayNights.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The nights counted one by one, each on the date it begins.
StayNights CountedNightByNight(CalendarDate arrival, CalendarDate departure) {
    StayNights counts;
    int night = 1;
    for (CalendarDate day = arrival; day < departure; day = AddDays(day, 1), ++night) {
        const unsigned month = static_cast<unsigned>(day.month());
        const bool high = month >= 5 && month <= 10;
        ++counts.nights;
        ++(high ? counts.highSeason : counts.lowSeason);
        ++(night <= 8 ? counts.firstEight : counts.fromNinth);
    }
    return counts;
}

TEST(StayNights, SplitBySeasonAndByTheNinthNight) {
    const struct {
        CalendarDate arrival;
        CalendarDate departure;
        StayNights expected; // nights, high, low, 1-8, 9+
    } cases[]{
        // The night of 31 October is high season, that of 1 November low.
        {MakeDate(2016, 10, 30), MakeDate(2016, 11, 3), {4, 2, 2, 4, 0}},
        {MakeDate(2016, 10, 31), MakeDate(2016, 11, 1), {1, 1, 0, 1, 0}},
        // The night of 30 April is low season, that of 1 May high.
        {MakeDate(2017, 4, 30), MakeDate(2017, 5, 2), {2, 1, 1, 2, 0}},
        {MakeDate(2016, 7, 1), MakeDate(2016, 7, 13), {12, 12, 0, 8, 4}},
        {MakeDate(2016, 7, 1), MakeDate(2016, 7, 9), {8, 8, 0, 8, 0}},
        {MakeDate(2016, 12, 20), MakeDate(2017, 1, 5), {16, 0, 16, 8, 8}},
        // Across a whole low season and into the next high one.
        {MakeDate(2016, 10, 25), MakeDate(2017, 5, 3), {190, 9, 181, 8, 182}},
        {MakeDate(2016, 7, 1), MakeDate(2016, 7, 1), {0, 0, 0, 0, 0}},
        // A departure before the arrival: negative, still adding up.
        {MakeDate(2016, 7, 5), MakeDate(2016, 7, 1), {-4, -4, 0, -4, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormatIsoDate(c.arrival) + " " + FormatIsoDate(c.departure));
        EXPECT_EQ(CountStayNights(c.arrival, c.departure), c.expected);
    }
}

TEST(StayNights, EqualTheNightByNightCountForAnyStay) {
    std::mt19937 random(16);
    std::uniform_int_distribution<int> day(0, 3 * 366);
    std::uniform_int_distribution<int> length(0, 400);
    for (int i = 0; i < 3000; ++i) {
        const CalendarDate arrival = AddDays(MakeDate(2015, 1, 1), day(random));
        const CalendarDate departure = AddDays(arrival, length(random));
        ASSERT_EQ(CountStayNights(arrival, departure), CountedNightByNight(arrival, departure))
            << FormatIsoDate(arrival) << " " << FormatIsoDate(departure);
    }
}

} // namespace
