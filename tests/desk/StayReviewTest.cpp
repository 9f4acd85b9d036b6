#include "desk/StayReview.h"

#include "register/file/FileStayRegister.h"
#include "tests/register/file/RegisterTestSupport.h"

#include <gtest/gtest.h>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// The file register, counting the selections it reads itself.
class CountingRegister : public FileStayRegister {
  public:
    int summaries = 0;

    StaySummary Summary(const StayFilter& filter, const FailureReporter& report) override {
        ++summaries;
        return FileStayRegister::Summary(filter, report);
    }
};

const StayFilter kJuly = StayFilter::Arrivals(MakeDate(2016, 7, 1), MakeDate(2016, 7, 31));
const StayFilter kAugust = StayFilter::Arrivals(MakeDate(2016, 8, 1), MakeDate(2016, 8, 31));
const StayFilter kAugustAna =
    StayFilter::Arrivals(MakeDate(2016, 8, 1), MakeDate(2016, 8, 31), u"ana"_s);

// The summary as a dialog uses it: each summary shown in place of the list before.
class StayReviewTest : public ::testing::Test {
  public:
    void SetUp() override {
        ASSERT_TRUE(stays_.Open(u"datos.nxd"_s));
        ASSERT_TRUE(stays_.PrepareStays(true, {}));
        for (const auto& [name, day] : {std::pair(u"Ana"_s, MakeDate(2016, 7, 5)),
                                        std::pair(u"Luis"_s, MakeDate(2016, 7, 20)),
                                        std::pair(u"Mariana"_s, MakeDate(2016, 8, 2)),
                                        std::pair(u"Pepe"_s, MakeDate(2016, 8, 15))}) {
            StayRecord stay;
            stay.nombre = name;
            stay.llegada = day;
            stay.salida = CalendarDate{std::chrono::sys_days{day} + std::chrono::days{2}};
            stay.pax = 2;
            ASSERT_TRUE(stays_.Insert(stay, {}));
        }
    }

    // Shows the summary of `filter`; the names it lists.
    QStringList Show(const StayFilter& filter) {
        StaySummary summary = review_.Summary(stays_, filter, shown_, {});
        StayList before = std::exchange(shown_, std::move(summary.stays));
        review_.Showing(filter, summary, std::move(before));
        QStringList names;
        for (std::size_t row = 0; row < shown_.RowCount(); ++row) {
            names << shown_.CellText(row, StayColumns::Nombre);
        }
        return names;
    }

    ScopedTestDirectory directory_;
    CountingRegister stays_;
    StayReview review_;
    StayList shown_;
};

// Every selection after every stay was read is taken from every stay, not from the selection
// shown before it, until the list no longer shows what was read or the register changes.
TEST_F(StayReviewTest, SelectionsAreTakenFromEveryStayReadWhileTheyStillAre) {
    const struct {
        const char* steps;
        std::function<void(StayReviewTest&)> between;
        int summariesRead; // by the register for the two selections after it
    } cases[] = {
        {"one selection after another", [](StayReviewTest&) {}, 0},
        {"the list no longer shows what was read", [](StayReviewTest& t) { t.review_.Forget(); },
         2},
        {"the register changed",
         [](StayReviewTest& t) { ASSERT_TRUE(t.stays_.UpdateNames(1, u"R"_s, u"Ana"_s, {})); }, 2},
        {"every stay read again", [](StayReviewTest& t) { t.Show(StayFilter::Every()); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        review_.Forget();
        ASSERT_EQ(Show(StayFilter::Every()).size(), 4);
        EXPECT_EQ(Show(kAugust), QStringList({u"Mariana"_s, u"Pepe"_s}));
        c.between(*this);
        stays_.summaries = 0;
        EXPECT_EQ(Show(kJuly), QStringList({u"Ana"_s, u"Luis"_s}));
        EXPECT_EQ(Show(kAugustAna), QStringList({u"Mariana"_s}));
        EXPECT_EQ(stays_.summaries, c.summariesRead);
    }
}

} // namespace
