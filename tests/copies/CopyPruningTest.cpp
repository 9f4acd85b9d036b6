// The names of a register's copies, and which daily copies are kept: the 14 newest and the
// newest of each of the last 12 months.
#include "copies/CopyPruning.h"

#include "tests/support/QStringPrint.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using Dates = std::vector<CalendarDate>;

// Dereferences the parsed date without a check, so every string passed here must be a valid ISO
// date, as all the literals below are.
CalendarDate D(const char* iso) {
    return *ParseIsoDate(iso);
}

// Every day from `first` to `last`, both included.
Dates Days(const char* first, const char* last) {
    Dates days;
    // `last` is parsed again on each pass and included. AddDays crosses month ends:
    // Days("2016-06-28", "2016-07-05") gives 8 days. A `first` after `last` gives an empty list.
    for (CalendarDate day = D(first); day <= D(last); day = AddDays(day, 1)) {
        days.push_back(day);
    }
    return days;
}

// Concatenates in order and keeps duplicates; the test compares sets, so neither order nor repeats
// matter.
Dates Join(std::initializer_list<Dates> parts) {
    Dates all;
    for (const Dates& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// `copies` is what lies in the folder, `kept` what CopiesToKeep must return for `today`. `name`
// names the instantiated test and is printed on failure.
struct PruningCase {
    const char* name;
    const char* today;
    Dates copies;
    Dates kept;
};

// Lets a failing case be reported by its name rather than as the struct's raw bytes.
void PrintTo(const PruningCase& pruning, std::ostream* out) {
    *out << pruning.name;
}

class CopyPruningTest : public ::testing::TestWithParam<PruningCase> {};

TEST_P(CopyPruningTest, KeepsTheNewestDaysAndTheLastCopyOfEachRecentMonth) {
    const PruningCase& pruning = GetParam();
    // Both sides become std::set, so the lists' order and duplicates play no part in the
    // comparison.
    const std::set<CalendarDate> expected(pruning.kept.begin(), pruning.kept.end());
    const std::set<CalendarDate> kept = CopiesToKeep(pruning.copies, D(pruning.today));
    // Turned into ISO strings so that a failed EXPECT_EQ shows readable dates.
    std::vector<std::string> got, want;
    for (const CalendarDate date : kept) {
        got.push_back(FormatIsoDate(date));
    }
    for (const CalendarDate date : expected) {
        want.push_back(FormatIsoDate(date));
    }
    EXPECT_EQ(got, want);
}

// TwentyDaysOfOneMonth: of 07-01..07-20 the 14 newest are 07-07..07-20, and July's newest, 07-20,
// is among them, so 07-01..07-06 go. ThirtyFiveDays: 06-22..06-30 (9) plus 07-01..07-05 (5) make
// the 14. The lambda names each test after its case, so names must be unique identifiers.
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

// A copy's name is read back as the register and the day it was made for, whatever the
// register's own name holds: underscores, hyphens, dots, digits, a date of its own.
TEST(CopyNames, EveryNameMadeForARegisterReadsBackAsThatRegistersCopy) {
    // Date, hour, minute and second that are put into each kept register's name.
    const LocalDateTime moment{D("2016-07-05"), 10, 15, 0};
    // Stems that mimic parts of a copy's own name: an embedded date, the restore and closing
    // suffixes, a dot-extension, spaces, non-ASCII letters, and the last one holds QString::arg
    // placeholders.
    for (const char* stem :
         {"datos", "otro", "datos_old", "datos-2", "mi.registro", "datos.db", "datos_2016-07-04",
          "datos_2016-07-04_101500_antes_de_restaurar", "datos_2016-07-04_cierre", "Hotel Sol 2016",
          "_", "ñandú", "100%1 %2"}) {
        // Tags every failure in this pass with the stem being tried.
        SCOPED_TRACE(stem);
        const QString daily = DailyCopyName(stem, D("2016-07-05"));
        const std::optional<CopyName> dailyRead = ParseCopyName(daily);
        ASSERT_TRUE(dailyRead) << daily.toStdString();
        EXPECT_EQ(dailyRead->stem, stem);
        EXPECT_EQ(dailyRead->date, D("2016-07-05"));
        EXPECT_TRUE(dailyRead->daily);
        const QString closing = ClosingCopyName(stem, D("2016-07-05"));
        const std::optional<CopyName> closingRead = ParseCopyName(closing);
        ASSERT_TRUE(closingRead) << closing.toStdString();
        EXPECT_EQ(closingRead->stem, stem);
        EXPECT_EQ(closingRead->date, D("2016-07-05"));
        // A closing copy reads as daily so that it is listed and pruned with that day's copy.
        EXPECT_TRUE(closingRead->daily) << "kept and pruned with the day's copy";
        // 12 checks a two-digit suffix; as the last test shows, 3 appends "_3".
        for (const int number : {1, 2, 12}) {
            const QString kept = KeptRegisterName(stem, moment, number);
            const std::optional<CopyName> keptRead = ParseCopyName(kept);
            ASSERT_TRUE(keptRead) << kept.toStdString();
            EXPECT_EQ(keptRead->stem, stem);
            EXPECT_EQ(keptRead->date, D("2016-07-05"));
            EXPECT_FALSE(keptRead->daily) << kept.toStdString();
        }
    }
}

TEST(CopyNames, ANameIsReadAsTheCopyOfOneRegisterOnly) {
    struct NameCase {
        const char* file;
        // In each case the date is the one just before ".nxd". "datos_2016-07-04_2016-07-05.nxd"
        // keeps the first date in its stem.
        const char* stem; // nullptr: no copy's name
        const char* date;
        bool daily;
    };
    // Rejected: temporary files, a numbered closing copy, an impossible or unpadded date, a
    // four-digit time, an uppercase extension, an empty stem and names without a date.
    const NameCase cases[]{
        {"datos_2016-07-05.nxd", "datos", "2016-07-05", true},
        {"otro_2016-07-05.nxd", "otro", "2016-07-05", true},
        {"datos_old_2016-07-05.nxd", "datos_old", "2016-07-05", true},
        {"datos_2016-07-04_2016-07-05.nxd", "datos_2016-07-04", "2016-07-05", true},
        {"datos_2016-07-05_101500_antes_de_restaurar.nxd", "datos", "2016-07-05", false},
        {"datos_2016-07-05_101500_antes_de_restaurar_2.nxd", "datos", "2016-07-05", false},
        {"datos_old_2016-07-05_101500_antes_de_restaurar.nxd", "datos_old", "2016-07-05", false},
        {"datos.nxd_2016-07-05.nxd", "datos.nxd", "2016-07-05", true},
        {"datos_2016-07-05_cierre.nxd", "datos", "2016-07-05", true},
        {"datos_2016-07-04_cierre_2016-07-05.nxd", "datos_2016-07-04_cierre", "2016-07-05", true},
        {"datos_2016-07-05_cierre.nxd.123.tmp", nullptr, nullptr, false},
        {"datos_2016-07-05_cierre_2.nxd", nullptr, nullptr, false},
        {"datos_2016-07-05.nxd.123.tmp", nullptr, nullptr, false},
        {"datos_2016-07-05_101500_antes_de_restaurar.nxd.123.tmp", nullptr, nullptr, false},
        {"datos_2016-02-30.nxd", nullptr, nullptr, false},
        {"datos_2016-7-5.nxd", nullptr, nullptr, false},
        {"datos_2016-07-05_1015_antes_de_restaurar.nxd", nullptr, nullptr, false},
        {"datos_2016-07-05.nxd-journal", nullptr, nullptr, false},
        {"datos_2016-07-05.NXD", nullptr, nullptr, false},
        {"_2016-07-05.nxd", nullptr, nullptr, false},
        {"datos.nxd", nullptr, nullptr, false},
        {"notas.txt", nullptr, nullptr, false},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::optional<CopyName> read = ParseCopyName(c.file);
        if (c.stem == nullptr) {
            // The streamed message is evaluated only when the expectation fails, that is when
            // `read` holds a value, so `read->stem` exists then.
            EXPECT_FALSE(read) << read->stem.toStdString();
            continue;
        }
        // Ends the whole test, not just this case; the lines below need a value.
        ASSERT_TRUE(read);
        EXPECT_EQ(read->stem, c.stem);
        EXPECT_EQ(read->date, D(c.date));
        EXPECT_EQ(read->daily, c.daily);
    }
}

// Only a trailing ".nxd" and the folders are dropped: "a.b.nxd" gives "a.b", while "datos.db"
// stays whole, so its copies begin "datos.db_" and never "datos_". ".nxd" alone is kept whole
// rather than left as an empty stem, which ParseCopyName refuses.
TEST(CopyNames, ARegistersCopiesAreNamedAfterItsFile) {
    const struct {
        const char* registerPath;
        const char* stem;
    } cases[]{
        {"datos.nxd", "datos"},
        {"/srv/hotel/otro.nxd", "otro"},
        {"copias/datos_old.nxd", "datos_old"},
        {"a.b.nxd", "a.b"},
        {"datos.db", "datos.db"}, // never the same names as datos.nxd's copies
        {"registro", "registro"},
        {".nxd", ".nxd"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CopyStem(c.registerPath), c.stem) << c.registerPath;
    }
    // Stem, underscore, ISO date, ".nxd".
    EXPECT_EQ(DailyCopyName(CopyStem("otro.nxd"), D("2016-07-05")), "otro_2016-07-05.nxd");
    // The time is written as zero-padded HHMMSS: 9, 5, 7 gives "090507". Without a number there is
    // no suffix; with 3 it ends in "_3".
    EXPECT_EQ(KeptRegisterName("otro", {D("2016-07-05"), 9, 5, 7}),
              "otro_2016-07-05_090507_antes_de_restaurar.nxd");
    EXPECT_EQ(KeptRegisterName("otro", {D("2016-07-05"), 9, 5, 7}, 3),
              "otro_2016-07-05_090507_antes_de_restaurar_3.nxd");
}

} // namespace
