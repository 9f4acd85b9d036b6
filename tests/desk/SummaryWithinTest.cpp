#include "desk/StayReview.h"

#include "register/file/FileStayRegister.h"

#include "register/file/ArrivalIndex.h"
#include "tests/register/file/RegisterTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

// Names as clerks type them: "Łukasz" cannot be held in Windows-1252 and is stored as UTF-8,
// the others as Windows-1252; wildcards and quotes are plain text in a name.
const QString kNames[] = {
    u"Peña"_s, u"PEPE"_s,   u"María Ruiz"_s, u"Łukasz Peña"_s, u"O'Brien"_s, u"100% real"_s,
    u"a_b"_s,  u"CARLOS"_s, u""_s,           u"Arturo"_s,
};

// A selection taken from the list of every stay against the same selection read from the
// register: the same totals, and row by row the same cells.
class SummaryWithinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(stays_.Open(u"datos.nxd"_s));
        ASSERT_TRUE(stays_.PrepareStays(true, {}));
    }

    // Stays arriving from July 2016 to June 2017 in no order of their ids, their amounts of
    // many digits, so that the totals depend on the order they are added up in.
    void StoreStays(int count) {
        std::mt19937_64 random(20161201);
        RegisterDatabase& db = stays_.Connection();
        ASSERT_TRUE(db.Execute({"BEGIN", {}}));
        for (int i = 0; i < count; ++i) {
            StayRecord stay;
            stay.ref = u"R-"_s + QString::number(i);
            stay.nombre = kNames[random() % std::size(kNames)];
            stay.llegada = CalendarDate{std::chrono::sys_days{MakeDate(2016, 7, 1)} +
                                        std::chrono::days{random() % 365}};
            stay.salida = CalendarDate{std::chrono::sys_days{stay.llegada} + std::chrono::days{3}};
            stay.pax = static_cast<std::int32_t>(1 + random() % 6);
            ASSERT_TRUE(stays_.Insert(stay, {}));
            // Stored with every digit, as no amount this program computes would be.
            std::string amounts = "UPDATE base SET ";
            for (const char* column : {"bruto", "iva", "total"}) {
                const double amount = static_cast<double>(random() % 1000000000000ULL) / 7.0;
                amounts += std::string(column) + "=" + std::to_string(amount) + "e0,";
            }
            amounts.back() = ' ';
            ASSERT_TRUE(db.Execute({amounts + "WHERE id=last_insert_rowid()", {}}));
        }
        ASSERT_TRUE(db.Execute({"COMMIT", {}}));
    }

    void Exempt(RecordId id, std::int32_t minors) {
        StayExemptions exemptions;
        exemptions.SetCount(ExemptReason::Under16, minors);
        ASSERT_TRUE(stays_.SetExemptions(id, exemptions, {}));
    }

    StaySummary ReadEveryStay() {
        StaySummary every = stays_.Summary(StayFilter::Every(), {});
        EXPECT_TRUE(every.complete);
        EXPECT_TRUE(every.mark.has_value());
        return every;
    }

    std::optional<StaySummary> Within(const StaySummary& every, const StayFilter& filter) {
        return SummaryWithin(stays_, every.stays, every.mark.value_or(ContentMark{}), filter, {});
    }

    static void ExpectSameTotals(const std::optional<SummaryTotals>& taken,
                                 const std::optional<SummaryTotals>& read) {
        ASSERT_TRUE(taken && read);
        EXPECT_EQ(taken->registros, read->registros);
        EXPECT_EQ(taken->personas, read->personas);
        EXPECT_EQ(taken->bruto, read->bruto);
        EXPECT_EQ(taken->iva, read->iva);
        EXPECT_EQ(taken->total, read->total);
    }

    static void ExpectSame(const StaySummary& taken, const StaySummary& read) {
        ExpectSameTotals(taken.totals, read.totals);
        EXPECT_TRUE(taken.complete);
        ASSERT_EQ(taken.stays.RowCount(), read.stays.RowCount());
        for (std::size_t row = 0; row < read.stays.RowCount(); ++row) {
            for (int column = 0; column < StayList::kShownColumnCount; ++column) {
                ASSERT_EQ(taken.stays.CellText(row, column), read.stays.CellText(row, column))
                    << "row " << row << ", column " << column;
            }
        }
    }

    ScopedTestDirectory directory_;
    FileStayRegister stays_;
};

TEST_F(SummaryWithinTest, ASelectionTakenFromEveryStayIsTheOneTheRegisterReads) {
    StoreStays(3000);
    for (RecordId id = 5; id < 3000; id += 97) {
        Exempt(id, static_cast<std::int32_t>(1 + id % 3));
    }
    const StaySummary every = ReadEveryStay();
    const StayFilter kFortnight = StayFilter::Arrivals(MakeDate(2016, 8, 1), MakeDate(2016, 8, 14));
    ASSERT_EQ(ChooseRangeAccess(stays_.Connection(), kFortnight.from, kFortnight.to),
              RangeAccess::Planned);
    const struct {
        CalendarDate from;
        CalendarDate to;
        QString name;
    } cases[] = {
        // A fortnight, through the arrival index: its totals added up in arrival order.
        {kFortnight.from, kFortnight.to, u""_s},
        {kFortnight.from, kFortnight.to, u"ar"_s},
        {kFortnight.from, kFortnight.to, u"peña"_s},
        {kFortnight.from, kFortnight.to, u"Ł"_s},
        // The whole year, read from end to end: added up in id order.
        {MakeDate(2016, 7, 1), MakeDate(2017, 6, 30), u""_s},
        {MakeDate(2016, 7, 1), MakeDate(2017, 6, 30), u"AR"_s},
        // The clerk's wildcards, and texts that are no wildcards.
        {MakeDate(2016, 7, 1), MakeDate(2017, 6, 30), u"P_p"_s},
        {MakeDate(2016, 7, 1), MakeDate(2017, 6, 30), u"%"_s},
        {MakeDate(2016, 7, 1), MakeDate(2017, 6, 30), u"100%"_s},
        {MakeDate(2016, 7, 1), MakeDate(2017, 6, 30), u"O'B"_s},
        // One day; a range of none; a range beyond the stays.
        {MakeDate(2016, 12, 24), MakeDate(2016, 12, 24), u""_s},
        {MakeDate(2017, 1, 2), MakeDate(2017, 1, 1), u""_s},
        {MakeDate(2020, 1, 1), MakeDate(2020, 12, 31), u"a"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FormatIsoDate(c.from) + " " + FormatIsoDate(c.to) + " " +
                     c.name.toStdString());
        const StayFilter filter = StayFilter::Arrivals(c.from, c.to, c.name);
        const std::optional<StaySummary> taken = Within(every, filter);
        ASSERT_TRUE(taken.has_value());
        ExpectSame(*taken, stays_.Summary(filter, {}));
    }
}

// Another index of arrivals, made by some other program, may lead the register through the
// stays in another order, and its sums of many digits then end in another cent: the totals are
// always those the register's own totals statement gives.
TEST_F(SummaryWithinTest, TheTotalsAreTheRegistersWhateverIndexItReadsTheStaysThrough) {
    StoreStays(3000);
    const struct {
        const char* name;
        const char* columns;
    } cases[] = {
        {"llegada_desc", "llegada DESC"},
        {"llegada_importes", "llegada,pax,bruto,iva,total"},
        {"importes", "pax,bruto,iva,total"},
    };
    const StayFilter kFortnight = StayFilter::Arrivals(MakeDate(2016, 8, 1), MakeDate(2016, 8, 14));
    const StayFilter kYear = StayFilter::Arrivals(MakeDate(2016, 7, 1), MakeDate(2017, 6, 30));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        RawExecute("datos.nxd",
                   std::string("CREATE INDEX ") + c.name + " ON base(" + c.columns + ")");
        const StaySummary every = ReadEveryStay();
        ASSERT_TRUE(every.totals.has_value());
        ExpectSameTotals(every.totals, stays_.Totals(StayFilter::Every(), {}));
        for (const StayFilter& filter :
             {kFortnight, kYear, StayFilter::Arrivals(kFortnight.from, kFortnight.to, u"a"_s)}) {
            SCOPED_TRACE(FormatIsoDate(filter.from) + " " + FormatIsoDate(filter.to));
            const std::optional<SummaryTotals> ownTotals = stays_.Totals(filter, {});
            ASSERT_TRUE(ownTotals.has_value());
            const std::optional<StaySummary> taken = Within(every, filter);
            ASSERT_TRUE(taken.has_value());
            const StaySummary read = stays_.Summary(filter, {});
            ExpectSameTotals(read.totals, ownTotals);
            ExpectSame(*taken, read);
        }
        RawExecute("datos.nxd", std::string("DROP INDEX ") + c.name);
    }
}

// Whatever changed the register since every stay was read, by this program or another, the
// selection is read from the register again.
TEST_F(SummaryWithinTest, AnyChangeSinceTheReadSendsTheSelectionToTheRegister) {
    const StayFilter august = StayFilter::Arrivals(MakeDate(2016, 8, 1), MakeDate(2016, 8, 31));
    const struct {
        const char* change;
        std::function<void(FileStayRegister&)> make;
    } cases[] = {
        {"another desk stores a stay",
         [](FileStayRegister&) {
             RawExecute("datos.nxd", "INSERT INTO base (ref,nombre,llegada,salida,pax,precio,"
                                     "bruto,iva,total) VALUES ('X','Y','2016-08-02',"
                                     "'2016-08-03',1,2.0,2.0,0.2,2.2)");
         }},
        {"another desk deletes one",
         [](FileStayRegister&) { RawExecute("datos.nxd", "DELETE FROM base WHERE id = 2"); }},
        {"another desk exempts a guest",
         [](FileStayRegister&) {
             RawExecute("datos.nxd", "UPDATE exentos SET menores = menores + 1 WHERE id = 1");
         }},
        {"this program stores a stay",
         [](FileStayRegister& stays) {
             StayRecord stay;
             stay.nombre = u"Z"_s;
             stay.llegada = MakeDate(2016, 8, 3);
             stay.salida = MakeDate(2016, 8, 4);
             stay.pax = 1;
             ASSERT_TRUE(stays.Insert(stay, {}));
         }},
        {"this program deletes one",
         [](FileStayRegister& stays) { ASSERT_EQ(stays.Delete(3, {}), 1); }},
        {"this program corrects a name",
         [](FileStayRegister& stays) { ASSERT_TRUE(stays.UpdateNames(3, u"R"_s, u"N"_s, {})); }},
        {"this program exempts a guest",
         [](FileStayRegister& stays) {
             StayExemptions exemptions;
             exemptions.SetCount(ExemptReason::Health, 1);
             ASSERT_TRUE(stays.SetExemptions(4, exemptions, {}));
         }},
        {"the register is opened again",
         [](FileStayRegister& stays) {
             stays.Close();
             ASSERT_TRUE(stays.Open(u"datos.nxd"_s));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        RawExecute("datos.nxd", "DELETE FROM base");
        StoreStays(20);
        Exempt(1, 1);
        const StaySummary every = ReadEveryStay();
        ASSERT_TRUE(Within(every, august).has_value());
        c.make(stays_);
        EXPECT_FALSE(Within(every, august).has_value());
    }
}

// Values a register of another program may hold, which the list keeps as texts: the
// register's own comparison of them is not repeated in the list.
TEST_F(SummaryWithinTest, ArrivalsOrNamesOfNoUsualFormSendTheSelectionToTheRegister) {
    const StayFilter august = StayFilter::Arrivals(MakeDate(2016, 8, 1), MakeDate(2016, 8, 31));
    const StayFilter named = StayFilter::Arrivals(august.from, august.to, u"a"_s);
    const struct {
        const char* row;
        bool plainTaken;
        bool namedTaken;
    } cases[] = {
        {"'R','Ana','2016-08-05','2016-08-06',1,2.0,2.0,0.2,2.2", true, true},
        {"'R','Ana','2016-8-5','2016-08-06',1,2.0,2.0,0.2,2.2", false, false},
        {"'R','Ana',20160805,'2016-08-06',1,2.0,2.0,0.2,2.2", false, false},
        {"'R','Ana',NULL,'2016-08-06',1,2.0,2.0,0.2,2.2", false, false},
        {"'R',NULL,'2016-08-05','2016-08-06',1,2.0,2.0,0.2,2.2", true, false},
        {"'R',X'416E61','2016-08-05','2016-08-06',1,2.0,2.0,0.2,2.2", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        RawExecute("datos.nxd", "DELETE FROM base");
        RawExecute("datos.nxd", "INSERT INTO base (ref,nombre,llegada,salida,pax,precio,bruto,"
                                "iva,total) VALUES (" +
                                    std::string(c.row) + ")");
        const StaySummary every = ReadEveryStay();
        for (const auto& [filter, expected] :
             {std::pair(august, c.plainTaken), std::pair(named, c.namedTaken)}) {
            const std::optional<StaySummary> taken = Within(every, filter);
            ASSERT_EQ(taken.has_value(), expected) << filter.name.toStdString();
            if (taken) {
                ExpectSame(*taken, stays_.Summary(filter, {}));
            }
        }
    }
}

} // namespace
