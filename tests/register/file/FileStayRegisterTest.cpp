#include "register/file/FileStayRegister.h"

#include "register/file/ArrivalIndex.h"
#include "tests/register/file/RegisterTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// What only the file register does (its arrival index, SQLite's own failures); what both
// registers do alike is tested on both in tests/server/BothRegistersTest.cpp.
class FileStayRegisterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(stays_.Open(u"datos.nxd"_s));
        ASSERT_TRUE(stays_.PrepareStays(true, Keep()));
    }

    FailureReporter Keep() {
        return [this](const QString& message) { failures_ << message; };
    }

    static QStringList Ids(const StayList& stays) {
        QStringList ids;
        for (std::size_t row = 0; row < stays.RowCount(); ++row) {
            ids << stays.CellText(row, StayColumns::Id);
        }
        return ids;
    }

    ScopedTestDirectory directory_;
    FileStayRegister stays_;
    QStringList failures_;
};

// Enough stays for the arrival index to serve a short range, whose rows it yields in arrival
// order: every way to the rows gives them in id order.
TEST_F(FileStayRegisterTest, SelectionsComeInIdOrderHoweverTheyAreRead) {
    RegisterDatabase& db = stays_.Connection();
    ASSERT_TRUE(db.Execute({"BEGIN", {}}));
    for (int i = 1; i <= 5000; ++i) {
        // Every hundredth stay arrives on the 1st, a few on the 2nd, the rest later.
        const int day = i % 100 == 0 ? 1 : i % 40 == 0 ? 2 : 3 + i % 27;
        ASSERT_TRUE(db.Execute(
            {"INSERT INTO base (ref,nombre,llegada,salida,pax,precio,bruto,iva,total) VALUES "
             "('R','N','2016-07-" +
                 std::string(day < 10 ? "0" : "") + std::to_string(day) +
                 "','2016-08-01',1,2.0,2.0,0.2,2.2)",
             {}}));
    }
    ASSERT_TRUE(db.Execute({"COMMIT", {}}));
    // 50 stays on the 1st (ids 100, 200, ...), 100 on the 2nd (ids 40, 80, ... but not the
    // multiples of 200, already on the 1st): 150 in all, read through the index.
    const StayFilter firstDays = StayFilter::Arrivals(MakeDate(2016, 7, 1), MakeDate(2016, 7, 2));
    ASSERT_EQ(ChooseRangeAccess(db, firstDays.from, firstDays.to), RangeAccess::Planned);

    const StaySummary summary = stays_.Summary(firstDays, Keep());
    ASSERT_TRUE(summary.complete);
    ASSERT_TRUE(summary.totals);
    EXPECT_EQ(summary.totals->registros, u"150"_s);
    const QStringList ids = Ids(summary.stays);
    ASSERT_EQ(ids.size(), 150);
    EXPECT_EQ(ids.front(), u"40"_s);
    EXPECT_EQ(ids.back(), u"5000"_s);
    EXPECT_TRUE(summary.stays.InIdOrder());

    for (const StayFilter& filter : {firstDays, StayFilter::Every()}) {
        QStringList streamed;
        std::vector<std::size_t> parts;
        ASSERT_TRUE(stays_.StreamStays(
            filter,
            [&](const StayList& part) {
                parts.push_back(part.RowCount());
                streamed << Ids(part);
            },
            Keep()));
        EXPECT_EQ(streamed, Ids(stays_.Summary(filter, Keep()).stays));
        // A read of the whole table goes out in parts, the last one always.
        const std::vector<std::size_t> expected =
            filter.everyStay ? std::vector<std::size_t>{4096, 904} : std::vector<std::size_t>{150};
        EXPECT_EQ(parts, expected);
    }
    EXPECT_TRUE(failures_.isEmpty());
}

// The summary's totals are the ones the register's own totals statement gives, to the last
// digit, whichever way the rows are read and whatever values they hold: amounts of many digits
// whose sum depends on the order they are added in, and values of no usual form.
TEST_F(FileStayRegisterTest, SummaryTotalsAreTheRegistersOwn) {
    RegisterDatabase& db = stays_.Connection();
    ASSERT_TRUE(db.Execute({"BEGIN", {}}));
    std::uint64_t seed = 20161201;
    const auto next = [&seed](std::uint64_t range) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return (seed >> 11) % range;
    };
    for (int i = 1; i <= 3000; ++i) {
        const auto amount = [&] {
            // Whole parts of one to eleven digits: the sum of 3,000 of them in another order
            // would often end in another cent.
            std::uint64_t scale = 10;
            for (std::uint64_t digits = next(11); digits > 0; --digits) {
                scale *= 10;
            }
            return std::to_string(next(scale)) + "." + std::to_string(next(1000000007));
        };
        const std::string day = std::to_string(10 + next(18));
        ASSERT_TRUE(
            db.Execute({"INSERT INTO base (ref,nombre,llegada,salida,pax,precio,bruto,"
                        "iva,total) VALUES ('R','" +
                            std::string(i % 3 == 0 ? "Maria" : "Juan") + "','2016-07-" + day +
                            "','2016-08-01'," + std::to_string(1 + next(9)) + "," + amount() + "," +
                            amount() + "," + amount() + "," + amount() + ")",
                        {}}));
    }
    ASSERT_TRUE(db.Execute({"COMMIT", {}}));
    const StayFilter filters[] = {
        StayFilter::Every(),
        StayFilter::Arrivals(MakeDate(2016, 7, 10), MakeDate(2016, 7, 10)), // the index
        StayFilter::Arrivals(MakeDate(2016, 7, 1), MakeDate(2016, 7, 31)),  // the whole table
        StayFilter::Arrivals(MakeDate(2016, 7, 1), MakeDate(2016, 7, 31), u"mar"_s),
        StayFilter::Arrivals(MakeDate(2016, 8, 1), MakeDate(2016, 8, 31)), // nothing
    };
    const auto expectOwnTotals = [&](const char* values) {
        for (const StayFilter& filter : filters) {
            const std::optional<SummaryTotals> own = stays_.Totals(filter, Keep());
            const StaySummary summary = stays_.Summary(filter, Keep());
            ASSERT_TRUE(own && summary.totals);
            EXPECT_EQ(summary.totals->registros, own->registros) << values;
            EXPECT_EQ(summary.totals->personas, own->personas) << values;
            EXPECT_EQ(summary.totals->bruto, own->bruto) << values;
            EXPECT_EQ(summary.totals->iva, own->iva) << values;
            EXPECT_EQ(summary.totals->total, own->total) << values;
        }
    };
    expectOwnTotals("usual values");
    for (const char* odd :
         {"UPDATE base SET pax=NULL WHERE id=30", "UPDATE base SET iva='x' WHERE id=60",
          "UPDATE base SET total=NULL WHERE id=90", "UPDATE base SET pax=2.5 WHERE id=120"}) {
        RawExecute("datos.nxd", odd);
        expectOwnTotals(odd);
    }
    EXPECT_TRUE(failures_.isEmpty());
}

TEST_F(FileStayRegisterTest, TheSummaryOpensOnStoredDatesTheDateEditorCanShow) {
    const struct {
        const char* stored;
        std::optional<QDate> opening;
    } cases[]{
        {"'2016-07-05'", QDate(2016, 7, 5)},
        {"'1752-09-13'", std::nullopt},
        {"'1752-09-14'", QDate(1752, 9, 14)},
        {"'2016-02-30'", std::nullopt},
        {"NULL", std::nullopt},
    };
    for (const auto& c : cases) {
        RawExecute("datos.nxd", "DELETE FROM base");
        RawExecute("datos.nxd", std::string("INSERT INTO base (llegada,salida) VALUES (") +
                                    c.stored + "," + c.stored + ")");
        for (const RangeEnd end : {RangeEnd::FirstArrival, RangeEnd::LastDeparture}) {
            const StoredRangeEnd opening = SummaryOpeningDate(stays_, end, Keep());
            EXPECT_TRUE(opening.read) << c.stored;
            EXPECT_EQ(opening.date, c.opening) << c.stored;
        }
    }
}

TEST_F(FileStayRegisterTest, FailuresAreReportedAndKeepWhatWasRead) {
    RawExecute("datos.nxd", "DROP TABLE base");
    EXPECT_FALSE(stays_.Insert(StayRecord{}, Keep()));
    EXPECT_FALSE(stays_.Read(1, Keep()).read);
    EXPECT_FALSE(stays_.Delete(1, Keep()));
    EXPECT_FALSE(stays_.ReadRangeEnd(RangeEnd::FirstArrival, Keep()).read);
    EXPECT_FALSE(stays_.Totals(StayFilter::Every(), Keep()));
    const StaySummary summary = stays_.Summary(StayFilter::Every(), Keep());
    EXPECT_FALSE(summary.complete);
    EXPECT_FALSE(summary.totals);
    int parts = 0;
    EXPECT_FALSE(stays_.StreamStays(
        StayFilter::Every(), [&parts](const StayList&) { ++parts; }, Keep()));
    EXPECT_EQ(parts, 1);
    // The summary reports both of its statements.
    EXPECT_EQ(failures_.size(), 8);
    for (const QString& failure : failures_) {
        EXPECT_EQ(failure, u"no such table: base"_s);
    }
}

} // namespace
