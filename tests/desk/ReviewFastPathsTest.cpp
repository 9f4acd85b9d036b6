// The review's fast paths against their general paths, on the same generated register: a
// selection taken from every stay in memory against the register's own selection (the file's
// statements and the server's), and the CSV's usual row against the list written cell by cell.
#include "desk/StayReview.h"

#include "core/RateSchedule.h"
#include "register/file/FileStayRegister.h"
#include "register/server/ServerStayRegister.h"
#include "reports/StayListText.h"
#include "tests/register/file/RegisterTestSupport.h"
#include "tests/server/TestServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

// Names as clerks type them and as other programs leave them: accents and letters Windows-1252
// cannot hold (stored as UTF-8), capitals beside small letters, and the filter's wildcards,
// quotes and backslashes as plain text.
const QString kNames[] = {
    u"Peña"_s,        u"PEÑA"_s,
    u"peña"_s,        u"María Ruiz"_s,
    u"MARIA RUIZ"_s,  u"Łukasz"_s,
    u"łukasz ŁÓDŹ"_s, u"O'Brien"_s,
    u"100% real"_s,   u"a_b"_s,
    u"A%B_C"_s,       u"back\\slash"_s,
    u"Ünal Şahin"_s,  u"Zoë"_s,
    u"José Pérez"_s,  u""_s,
    u" "_s,           u"x'); DROP TABLE base;--"_s,
    u"ΑΘΗΝΑ"_s,       u"東京"_s,
};

// What a clerk types into the filter's name: pieces of those names in other cases, wildcards
// alone and inside text, letters whose other case is no ASCII letter.
const QString kFilterNames[] = {
    u""_s,  u"a"_s,   u"A"_s,    u"pe"_s,   u"PE"_s,    u"ñ"_s,     u"Ñ"_s,  u"ña"_s,
    u"%"_s, u"_"_s,   u"a_b"_s,  u"a%b"_s,  u"100%"_s,  u"%_%"_s,   u"ł"_s,  u"Ł"_s,
    u"'"_s, u"\\"_s,  u"é"_s,    u"E"_s,    u"ü"_s,     u"ρ"_s,     u"Α"_s,  u"京"_s,
    u"z"_s, u"o'b"_s, u"ruiz"_s, u"r_iz"_s, u"MARÍA"_s, u"maria"_s, u"  "_s, u"zzz"_s,
};

enum class Kind { File, Server };

// Stays of every category, arriving on any day of several years (both seasons, the turn of
// each year), of one to eight persons and one to twenty nights, each taxed as the program taxes
// it.
std::vector<StayRecord> GeneratedStays(int count, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<StayRecord> stays;
    const std::chrono::sys_days first{MakeDate(2016, 7, 1)};
    for (int i = 0; i < count; ++i) {
        const auto category = static_cast<EstablishmentCategory>(i % (kLastCategory + 1));
        const CalendarDate llegada{first + std::chrono::days{random() % (365 * 9)}};
        const CalendarDate salida{std::chrono::sys_days{llegada} +
                                  std::chrono::days{1 + random() % 20}};
        const auto pax = static_cast<std::int32_t>(1 + random() % 8);
        const TaxQuote quote = ComputeScheduledTaxQuote(llegada, salida, category, pax);
        stays.push_back(NewStayRecord(u"R-"_s + QString::number(i),
                                      kNames[random() % std::size(kNames)], llegada, salida, pax,
                                      quote.rate, quote));
    }
    return stays;
}

// Ranges of arrivals as the clerk picks them: a day, a month, a season, years, a range of none,
// one beyond every stay, with any of the names.
std::vector<StayFilter> GeneratedFilters(int count, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<StayFilter> filters;
    const std::chrono::sys_days first{MakeDate(2016, 1, 1)};
    constexpr int kSpans[] = {0, 1, 30, 92, 181, 365, 800, 4000, -3};
    for (int i = 0; i < count; ++i) {
        const std::chrono::sys_days from = first + std::chrono::days{random() % (365 * 11)};
        const std::chrono::sys_days to =
            from + std::chrono::days{kSpans[random() % std::size(kSpans)]};
        filters.push_back(StayFilter::Arrivals(CalendarDate{from}, CalendarDate{to},
                                               kFilterNames[random() % std::size(kFilterNames)]));
    }
    return filters;
}

// The summary list's cells, row by row.
std::vector<QStringList> Cells(const StayList& stays) {
    std::vector<QStringList> rows;
    for (std::size_t row = 0; row < stays.RowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < StayList::kShownColumnCount; ++column) {
            cells << stays.CellText(row, column);
        }
        rows.push_back(cells);
    }
    return rows;
}

// The CSV written cell by cell from the texts the list shows, through the writer's general
// path.
std::string CsvFromCellTexts(const StayList& stays) {
    TableTextWriter writer(TableTextWriter::Format::Csv);
    AppendStayListHeading(writer);
    for (std::size_t row = 0; row < stays.RowCount(); ++row) {
        for (int column = 0; column < StayList::kShownColumnCount; ++column) {
            const bool clerkTyped = column == StayList::Ref || column == StayList::Nombre;
            writer.AppendCell(stays.CellText(row, column), clerkTyped);
        }
        writer.EndRow();
    }
    return std::move(writer.Text());
}

class ReviewFastPathsTest : public ::testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        if (GetParam() == Kind::File) {
            auto file = std::make_unique<FileStayRegister>();
            ASSERT_TRUE(file->Open(u"datos.nxd"_s));
            ASSERT_TRUE(file->PrepareStays(true, {}));
            stays_ = std::move(file);
            return;
        }
        server_ = TestServer::FromEnvironment();
        if (!server_) {
            GTEST_SKIP() << "no test PostgreSQL server (TASVEL_TEST_SERVER_DIR)";
        }
        database_ = std::make_unique<ScratchDatabase>(*server_);
        auto server = std::make_unique<ServerStayRegister>();
        ASSERT_TRUE(server->Open(database_->Connection())) << server->LastOpenError().toStdString();
        ASSERT_TRUE(server->PrepareStays(true, {}));
        stays_ = std::move(server);
    }

    void TearDown() override {
        if (stays_ != nullptr) {
            stays_->Close();
        }
    }

    void Store(const std::vector<StayRecord>& stays) {
        ASSERT_TRUE(stays_->BeginCopy({}));
        ASSERT_TRUE(stays_->StoreCopies(stays, StayRegister::CopiedIds::New, {}));
        ASSERT_EQ(stays_->EndCopy(true, {}), StayRegister::CopyEnding::Kept);
        // Some guests exempt, of every reason.
        for (RecordId id = 3; id <= static_cast<RecordId>(stays.size()); id += 41) {
            StayExemptions exemptions;
            exemptions.SetCount(static_cast<ExemptReason>(id % kExemptReasonCount),
                                static_cast<std::int32_t>(1 + id % 3));
            ASSERT_TRUE(stays_->SetExemptions(id, exemptions, {}));
        }
    }

    // Values only another program leaves in a file: no name, a name that is a number or bytes,
    // arrivals of no usual form, amounts as text or of many decimals.
    static void StoreOddValues() {
        RawExecute("datos.nxd",
                   "INSERT INTO base (ref,nombre,llegada,salida,pax,precio,bruto,iva,total) "
                   "VALUES ('A',NULL,'2018-08-05','2018-08-06',1,2.2,2.2,0.22,2.42),"
                   "('B',20,'2019-02-01','2019-02-03',2,2.2,4.4,0.44,4.84),"
                   "('C',X'50654161','2019-02-01','2019-02-03',2,2.2,4.4,0.44,4.84),"
                   "(NULL,'Ana','2018-8-5','2018-08-06',1,2.2,2.2,0.22,2.42),"
                   "('D','Ana',20180805,NULL,NULL,NULL,NULL,NULL,NULL),"
                   "('E','Pepe','2020-01-01','2020-01-04',3,'2,2','6.6 €',0.66,7.26),"
                   "('F','Pepe','2020-01-01','2020-01-04',3,2.2,6.6049999,0.660001,7.2650001)");
    }

    StayList EveryStay() {
        StaySummary every = stays_->Summary(StayFilter::Every(), {});
        EXPECT_TRUE(every.complete);
        return std::move(every.stays);
    }

    // Each filter's selection taken from every stay is the register's own selection, cell by
    // cell; returns how many were taken in memory.
    int ExpectSelectionsAsTheRegisters(const StayList& everyStay,
                                       const std::vector<StayFilter>& filters) {
        int taken = 0;
        for (const StayFilter& filter : filters) {
            SCOPED_TRACE(FormatIsoDate(filter.from) + " " + FormatIsoDate(filter.to) + " \"" +
                         filter.name.toStdString() + "\"");
            const std::optional<StayList> selected = SelectedFrom(everyStay, filter);
            if (!selected) {
                continue;
            }
            ++taken;
            const StaySummary read = stays_->Summary(filter, {});
            EXPECT_TRUE(read.complete);
            EXPECT_EQ(Cells(*selected), Cells(read.stays));
        }
        return taken;
    }

    ScopedTestDirectory directory_;
    std::optional<TestServer> server_;
    std::unique_ptr<ScratchDatabase> database_;
    std::unique_ptr<StayRegister> stays_;
};

TEST_P(ReviewFastPathsTest, ASelectionTakenInMemoryIsTheRegistersOwn) {
    Store(GeneratedStays(4000, 20161201));
    const std::vector<StayFilter> filters = GeneratedFilters(300, 1);
    // Every generated stay is of the usual form: each selection is taken in memory.
    EXPECT_EQ(ExpectSelectionsAsTheRegisters(EveryStay(), filters),
              static_cast<int>(filters.size()));
}

TEST_P(ReviewFastPathsTest, ASelectionOverOddValuesIsTakenInMemoryOnlyWhereItIsTheSame) {
    if (GetParam() == Kind::Server) {
        GTEST_SKIP() << "the server's table holds no such values";
    }
    Store(GeneratedStays(500, 7));
    StoreOddValues();
    ExpectSelectionsAsTheRegisters(EveryStay(), GeneratedFilters(200, 2));
}

// Also with the register's own totals, on the file, whose mark tells it has not changed.
TEST_P(ReviewFastPathsTest, ASummaryTakenInMemoryHasTheRegistersTotals) {
    if (GetParam() == Kind::Server) {
        GTEST_SKIP() << "a server cannot tell whether it has changed";
    }
    Store(GeneratedStays(2000, 3));
    const StaySummary every = stays_->Summary(StayFilter::Every(), {});
    ASSERT_TRUE(every.mark.has_value());
    for (const StayFilter& filter : GeneratedFilters(60, 3)) {
        SCOPED_TRACE(FormatIsoDate(filter.from) + " " + FormatIsoDate(filter.to) + " \"" +
                     filter.name.toStdString() + "\"");
        const std::optional<StaySummary> taken =
            SummaryWithin(*stays_, every.stays, *every.mark, filter, {});
        ASSERT_TRUE(taken.has_value());
        const StaySummary read = stays_->Summary(filter, {});
        ASSERT_TRUE(taken->totals && read.totals);
        EXPECT_EQ(taken->totals->registros, read.totals->registros);
        EXPECT_EQ(taken->totals->personas, read.totals->personas);
        EXPECT_EQ(taken->totals->bruto, read.totals->bruto);
        EXPECT_EQ(taken->totals->iva, read.totals->iva);
        EXPECT_EQ(taken->totals->total, read.totals->total);
        EXPECT_EQ(Cells(taken->stays), Cells(read.stays));
    }
}

// The CSV of the list, its usual rows written at once, is the list written cell by cell from
// the texts it shows, for every stay read and for each selection taken from them.
TEST_P(ReviewFastPathsTest, TheCsvsUsualRowIsTheRowWrittenCellByCell) {
    Store(GeneratedStays(3000, 11));
    if (GetParam() == Kind::File) {
        StoreOddValues();
    }
    const StayList everyStay = EveryStay();
    EXPECT_EQ(QByteArray::fromStdString(StayListCsv(everyStay)),
              QByteArray::fromStdString(CsvFromCellTexts(everyStay)));
    for (const StayFilter& filter : GeneratedFilters(40, 5)) {
        const StayList read = stays_->Summary(filter, {}).stays;
        EXPECT_EQ(QByteArray::fromStdString(StayListCsv(read)),
                  QByteArray::fromStdString(CsvFromCellTexts(read)))
            << FormatIsoDate(filter.from) << " " << filter.name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Registers, ReviewFastPathsTest,
                         ::testing::Values(Kind::File, Kind::Server),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::File ? "File" : "Server";
                         });

} // namespace
