// Which daily copies of the register are kept: the 14 newest and the newest of each of the last
// 12 months.
#include "register/CopyPruning.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using Dates = std::vector<CalendarDate>;

CalendarDate D(const char* iso) {
    return *ParseIsoDate(iso);
}

// Every day from `first` to `last`, both included.
Dates Days(const char* first, const char* last) {
    Dates days;
    for (CalendarDate day = D(first); day <= D(last); day = AddDays(day, 1)) {
        days.push_back(day);
    }
    return days;
}

Dates Join(std::initializer_list<Dates> parts) {
    Dates all;
    for (const Dates& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

struct PruningCase {
    const char* name;
    const char* today;
    Dates copies;
    Dates kept;
};

void PrintTo(const PruningCase& pruning, std::ostream* out) {
    *out << pruning.name;
}

class CopyPruningTest : public ::testing::TestWithParam<PruningCase> {};

TEST_P(CopyPruningTest, KeepsTheNewestDaysAndTheLastCopyOfEachRecentMonth) {
    const PruningCase& pruning = GetParam();
    const std::set<CalendarDate> expected(pruning.kept.begin(), pruning.kept.end());
    const std::set<CalendarDate> kept = CopiesToKeep(pruning.copies, D(pruning.today));
    std::vector<std::string> got, want;
    for (const CalendarDate date : kept) {
        got.push_back(FormatIsoDate(date));
    }
    for (const CalendarDate date : expected) {
        want.push_back(FormatIsoDate(date));
    }
    EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyPruningTest,
    ::testing::Values(
        PruningCase{"NoCopies", "2016-07-05", {}, {}},
        PruningCase{"FewerThanFourteen", "2016-07-05", Days("2016-06-28", "2016-07-05"),
                    Days("2016-06-28", "2016-07-05")},
        PruningCase{"TwentyDaysOfOneMonth", "2016-07-20", Days("2016-07-01", "2016-07-20"),
                    Days("2016-07-07", "2016-07-20")},
        // June's last copy is among the 14 newest anyway.
        PruningCase{"ThirtyFiveDaysOverTwoMonths", "2016-07-05", Days("2016-06-01", "2016-07-05"),
                    Days("2016-06-22", "2016-07-05")},
        // Beyond the 14 newest: the newest of June, of January and of August 2015 (eleven
        // months ago); July 2015 is twelve months ago and goes.
        PruningCase{"MonthlyCopiesBeyondTheDailyOnes", "2016-07-20",
                    Join({Days("2016-07-01", "2016-07-20"),
                          {D("2016-06-10"), D("2016-06-25"), D("2016-01-05"), D("2016-01-31"),
                           D("2015-08-15"), D("2015-07-31")}}),
                    Join({Days("2016-07-07", "2016-07-20"),
                          {D("2016-06-25"), D("2016-01-31"), D("2015-08-15")}})},
        // Months are counted across the turn of the year.
        PruningCase{"AcrossTheYear", "2016-01-10",
                    Join({Days("2016-01-01", "2016-01-10"),
                          {D("2015-12-15"), D("2015-12-31"), D("2015-11-30"), D("2015-02-10"),
                           D("2015-02-28"), D("2015-01-31")}}),
                    Join({Days("2016-01-01", "2016-01-10"),
                          {D("2015-12-15"), D("2015-12-31"), D("2015-11-30"), D("2015-02-28")}})},
        // After months without the program the last copies made are still there.
        PruningCase{"LongAbsence", "2016-07-05", Days("2015-01-01", "2015-01-20"),
                    Days("2015-01-07", "2015-01-20")},
        // A copy dated after today was made under a wrong clock: it is kept and does not
        // take the place of one of the 14.
        PruningCase{"DatedAfterToday", "2016-07-20",
                    Join({Days("2016-07-01", "2016-07-20"), {D("2030-01-01")}}),
                    Join({Days("2016-07-07", "2016-07-20"), {D("2030-01-01")}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CopyNames, OnlyADailyCopysOwnNameIsADailyCopy) {
    EXPECT_EQ(DailyCopyName(D("2016-07-05")), "datos_2016-07-05.nxd");
    EXPECT_EQ(DailyCopyDate("datos_2016-07-05.nxd"), D("2016-07-05"));
    for (const char* other :
         {"datos_2016-07-05.nxd.123.tmp", "datos_2016-07-05_101500_antes_de_restaurar.nxd",
          "datos_2016-02-30.nxd", "datos.nxd", "xdatos_2016-07-05.nxd",
          "datos_2016-07-05.nxd-journal"}) {
        EXPECT_EQ(DailyCopyDate(other), std::nullopt) << other;
    }
    EXPECT_EQ(CopyNameDate("datos_2016-07-05_101500_antes_de_restaurar.nxd"), D("2016-07-05"));
    EXPECT_EQ(CopyNameDate("datos_2016-07-05.nxd.123.tmp"), std::nullopt);
}

} // namespace
