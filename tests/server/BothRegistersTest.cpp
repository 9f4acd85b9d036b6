// The register's behaviour, the same on the SQLite file and on the PostgreSQL server: every
// test here runs on both, and what the dialogs show must not tell them apart.
#include "register/file/FileStayRegister.h"
#include "register/server/ServerStayRegister.h"
#include "tests/server/TestServer.h"
#include "tests/support/MoneyValues.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Selects which StayRegister implementation a test instance runs against.
enum class Kind { File, Server };

// Each TEST_P below runs once per Kind, through the StayRegister interface only, so both backends
// must give identical answers.
class BothRegistersTest : public ::testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        if (GetParam() == Kind::File) {
            auto file = std::make_unique<FileStayRegister>();
            // The file register lives in datos.nxd inside a directory that exists only for the
            // test.
            ASSERT_TRUE(file->Open(directory_.filePath(u"datos.nxd"_s)));
            ASSERT_TRUE(file->PrepareStays(true, Keep()));
            stays_ = std::move(file);
            return;
        }
        server_ = TestServer::FromEnvironment();
        if (!server_) {
            // GTEST_SKIP in SetUp skips the test body, leaving stays_ null, which TearDown checks.
            GTEST_SKIP() << "no test PostgreSQL server (TASVEL_TEST_SERVER_DIR)";
        }
        // Each server test works in a database of its own, so ids start afresh as they do in a new
        // file.
        database_ = std::make_unique<ScratchDatabase>(*server_);
        auto server = std::make_unique<ServerStayRegister>();
        ASSERT_TRUE(server->Open(database_->Connection())) << server->LastOpenError().toStdString();
        ASSERT_TRUE(server->PrepareStays(true, Keep()));
        stays_ = std::move(server);
    }

    void TearDown() override {
        // stays_ is null after a skip or after an assertion failed before it was assigned.
        if (stays_ != nullptr) {
            stays_->Close();
        }
        // Close runs first, so failures reported while closing also fail the test.
        EXPECT_TRUE(failures_.isEmpty()) << failures_.join(u'\n').toStdString();
    }

    FailureReporter Keep() {
        // Each failure a register reports is kept. TearDown fails the test if any arrived, even
        // when the call's return value looked fine.
        return [this](const QString& message) { failures_ << message; };
    }

    static StayRecord Stay(const QString& nombre, CalendarDate llegada, std::int32_t pax = 2,
                           double bruto = 12.0) {
        // Iva is a tenth of bruto, so the default bruto of 12 gives iva 1.2 and total 13.2, the
        // "13,20" shown in the lists.
        const double iva = bruto / 10;
        return NewStayRecord(
            u"R-"_s + nombre, nombre, llegada, AddDays(llegada, 3), pax, 2.0f,
            {.nights = 3, .bruto = Euros(bruto), .iva = Euros(iva), .total = Euros(bruto + iva)});
    }

    RecordId Store(const StayRecord& stay) {
        EXPECT_TRUE(stays_->Insert(stay, Keep()));
        // -1 stands for a missing id and matches no real record.
        return stays_->LastInsertedId(Keep()).value_or(-1);
    }

    // What the summary's list shows, row by row.
    static QStringList Shown(const StayList& stays) {
        QStringList rows;
        for (std::size_t row = 0; row < stays.RowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < StayColumns::kCount; ++column) {
                cells << stays.CellText(row, column);
            }
            rows << cells.join(u'|');
        }
        return rows;
    }

    static QStringList Names(const StayList& stays) {
        QStringList names;
        for (std::size_t row = 0; row < stays.RowCount(); ++row) {
            names << stays.CellText(row, StayColumns::Nombre);
        }
        return names;
    }

    ScopedTestDirectory directory_;
    std::optional<TestServer> server_;
    std::unique_ptr<ScratchDatabase> database_;
    std::unique_ptr<StayRegister> stays_;
    QStringList failures_;
};

TEST_P(BothRegistersTest, StoresReadsRenamesAndDeletesAStay) {
    const RecordId id = Store(Stay(u"Peña"_s, MakeDate(2016, 7, 1)));
    // The first stay in an empty register must get id 1 on both backends.
    ASSERT_EQ(id, 1);
    ASSERT_TRUE(stays_->UpdateNames(id, u"B-2"_s, u"O'Brien"_s, Keep()));
    const StayRead read = stays_->Read(id, Keep());
    ASSERT_TRUE(read.read && read.stay);
    // texts holds the stored forms: ISO dates and dot decimals. CellText turns them into what the
    // dialogs show.
    EXPECT_EQ(read.stay->texts,
              (std::array<QString, StayColumns::kCount>{u"1"_s, u"B-2"_s, u"O'Brien"_s,
                                                        u"2016-07-01"_s, u"2016-07-04"_s, u"2"_s,
                                                        u"2.0"_s, u"12.0"_s, u"1.2"_s, u"13.2"_s}));
    EXPECT_EQ(read.stay->CellText(StayColumns::Llegada), u"01/07/2016"_s);
    EXPECT_EQ(read.stay->CellText(StayColumns::Total), u"13,20"_s);
    const StoredBrutoIva amounts = stays_->BrutoIva(id, Keep());
    EXPECT_EQ(amounts.bruto, u"12.0"_s);
    EXPECT_EQ(amounts.iva, u"1.2"_s);

    // Delete returns the number of rows removed, so a second delete of the same id gives 0.
    EXPECT_EQ(stays_->Delete(id, Keep()), 1);
    EXPECT_EQ(stays_->Delete(id, Keep()), 0);
    const StayRead gone = stays_->Read(id, Keep());
    // Reading a deleted id still succeeds but finds no stay. BrutoIva then returns empty texts.
    EXPECT_TRUE(gone.read);
    EXPECT_FALSE(gone.stay);
    EXPECT_EQ(stays_->BrutoIva(id, Keep()).bruto, u""_s);
}

TEST_P(BothRegistersTest, TodaysArrivalsInTheOrderTheyWereStored) {
    // Ana arrives a day later, so she is not among the 1 July arrivals. Her id 1 pushes Bea and
    // Cid to 2 and 3.
    Store(Stay(u"Ana"_s, MakeDate(2016, 7, 2)));
    const RecordId first = Store(Stay(u"Bea"_s, MakeDate(2016, 7, 1), 3, 10.5));
    const RecordId second = Store(Stay(u"Cid"_s, MakeDate(2016, 7, 1)));
    const ArrivalList arrivals = stays_->ArrivalsOn(MakeDate(2016, 7, 1), Keep());
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[0].id, first);
    EXPECT_EQ(arrivals[1].id, second);
    // The last text is the total: Bea's bruto 10.5 gives iva 1.05 and total 11.55.
    EXPECT_EQ(arrivals[0].texts, (std::array<QString, ArrivalColumns::kCount>{
                                     u"2"_s, u"R-Bea"_s, u"Bea"_s, u"2016-07-01"_s, u"2016-07-04"_s,
                                     u"3"_s, u"11.55"_s}));
}

// Names a clerk may type, and names typed to do harm: each stored and read back as it was, and
// found by the summary's name filter as the file register finds it.
TEST_P(BothRegistersTest, NameFilterFindsHostileAndNonLatinNames) {
    const QStringList names{
        u"Peña"_s,  u"PEREZ"_s,   u"O'Brien"_s,     u"'); DROP TABLE base; --"_s, u"李小龙"_s,
        u"Ωμέγα"_s, u"50%_off"_s, u"back\\slash"_s, u"tab\there\nline"_s,         u"Zoë Müller"_s,
        u"MUÑOZ"_s};
    for (const QString& name : names) {
        Store(Stay(name, MakeDate(2020, 3, 10)));
    }
    struct Case {
        QString filter;
        QStringList found;
    };
    // "%" and "_" behave as wildcards: "p_r" finds PEREZ through any one character, and "%" finds
    // every name. A backslash, a quote or a newline is matched as itself.
    const std::vector<Case> cases{
        {u"pe"_s, {u"Peña"_s, u"PEREZ"_s}},
        {u"o'b"_s, {u"O'Brien"_s}},
        {u"drop table"_s, {u"'); DROP TABLE base; --"_s}},
        {u"小"_s, {u"李小龙"_s}},
        {u"μέ"_s, {u"Ωμέγα"_s}},
        {u"0%_"_s, {u"50%_off"_s}},
        {u"%"_s, names},
        {u"p_r"_s, {u"PEREZ"_s}},
        {u"k\\s"_s, {u"back\\slash"_s}},
        {u"\n"_s, {u"tab\there\nline"_s}},
        {u"ë m"_s, {u"Zoë Müller"_s}},
        // Only ASCII letters match in any case: ñ is not Ñ, nor ë Ë.
        {u"ñ"_s, {u"Peña"_s}},
        {u"Ñ"_s, {u"MUÑOZ"_s}},
        {u"uÑ"_s, {u"MUÑOZ"_s}},
        {u"uñ"_s, {}},
        {u"ZOË"_s, {}},
        {u"nadie"_s, {}},
    };
    for (const Case& c : cases) {
        const StaySummary summary = stays_->Summary(
            StayFilter::Arrivals(MakeDate(2020, 3, 1), MakeDate(2020, 3, 31), c.filter), Keep());
        EXPECT_EQ(Names(summary.stays), c.found) << c.filter.toStdString();
        ASSERT_TRUE(summary.totals);
        // The totals count exactly the names the list found.
        EXPECT_EQ(summary.totals->registros, QString::number(c.found.size()))
            << c.filter.toStdString();
    }
}

// The command line's selection without "desde" opens on year 0, which the server's dates do not
// read: it selects from the first arrival there too, by name and with or without an end.
TEST_P(BothRegistersTest, ARangeOpenBelowSelectsFromTheFirstArrival) {
    // Year 1 is the earliest arrival stored, one year above the range's open lower end.
    Store(Stay(u"Ana"_s, MakeDate(1, 1, 1)));
    Store(Stay(u"Bea"_s, MakeDate(2016, 7, 1)));
    const RecordId dan = Store(Stay(u"Dan"_s, MakeDate(2020, 3, 10)));
    // Only Dan carries exemptions, so ExemptionsOf holds one entry exactly when Dan is selected.
    ASSERT_TRUE(stays_->SetExemptions(dan, {{1, 0, 0, 0}, {}}, Keep()));
    struct Case {
        CalendarDate to;
        QString name;
        QStringList found;
    };
    // The filter "n" finds Ana and Dan but not Bea. An end in year 0 lies before every arrival and
    // selects nothing.
    const std::vector<Case> cases{
        {MakeDate(9999, 12, 31), u"a"_s, {u"Ana"_s, u"Bea"_s, u"Dan"_s}},
        {MakeDate(9999, 12, 31), u"n"_s, {u"Ana"_s, u"Dan"_s}},
        {MakeDate(2016, 7, 1), {}, {u"Ana"_s, u"Bea"_s}},
        {MakeDate(0, 12, 31), {}, {}},
    };
    for (const Case& c : cases) {
        const StayFilter filter = StayFilter::Arrivals(MakeDate(0, 1, 1), c.to, c.name);
        const StaySummary summary = stays_->Summary(filter, Keep());
        EXPECT_TRUE(summary.complete);
        EXPECT_EQ(Names(summary.stays), c.found) << c.name.toStdString();
        const std::optional<SummaryTotals> totals = stays_->Totals(filter, Keep());
        ASSERT_TRUE(totals);
        EXPECT_EQ(totals->registros, QString::number(c.found.size()));
        const std::optional<ExemptionsById> exemptions = stays_->ExemptionsOf(filter, Keep());
        ASSERT_TRUE(exemptions);
        EXPECT_EQ(exemptions->size(), c.found.contains(u"Dan"_s) ? 1u : 0u);
        QStringList streamed;
        // Streaming must give the same stays, in the same order, as the summary list.
        EXPECT_TRUE(stays_->StreamStays(
            filter, [&streamed](const StayList& part) { streamed << Names(part); }, Keep()));
        EXPECT_EQ(streamed, c.found);
    }
    // A single-day range on year 1 must still find Ana.
    EXPECT_EQ(
        Names(stays_->Summary(StayFilter::Arrivals(MakeDate(1, 1, 1), MakeDate(1, 1, 1)), Keep())
                  .stays),
        QStringList{u"Ana"_s});
}

TEST_P(BothRegistersTest, SummaryShowsTheSameTextsAndTotals) {
    // Ana arrives on 31 December, just outside January. Dan arrives on 1 February, just after it.
    Store(Stay(u"Ana"_s, MakeDate(2019, 12, 31), 1, 4.0));
    Store(Stay(u"Bea"_s, MakeDate(2020, 1, 1), 4, 1234567.25));
    Store(Stay(u"Cid"_s, MakeDate(2020, 1, 31), 2, 0.5));
    Store(Stay(u"Dan"_s, MakeDate(2020, 2, 1), 3, 8.0));

    const StaySummary january =
        stays_->Summary(StayFilter::Arrivals(MakeDate(2020, 1, 1), MakeDate(2020, 1, 31)), Keep());
    // Bea's iva 123456.725 shows as 123456,73 and her total 1358023.975 as 1358023,98. List cells
    // have no thousands separators and no euro sign.
    EXPECT_EQ(
        Shown(january.stays),
        (QStringList{u"2|R-Bea|Bea|01/01/2020|04/01/2020|4|2,00|1234567,25|123456,73|1358023,98"_s,
                     u"3|R-Cid|Cid|31/01/2020|03/02/2020|2|2,00|0,50|0,05|0,55"_s}));
    ASSERT_TRUE(january.totals);
    EXPECT_EQ(january.totals->registros, u"2"_s);
    EXPECT_EQ(january.totals->personas, u"6"_s);
    EXPECT_EQ(january.totals->bruto, u"1.234.567,75 €"_s);
    // The bruto 1234567.25+0.5 gives 1.234.567,75 €. The totals 1358023.975+0.55=1358024.525 give
    // 1.358.024,53 €.
    EXPECT_EQ(january.totals->total, u"1.358.024,53 €"_s);

    const std::optional<SummaryTotals> none =
        stays_->Totals(StayFilter::Arrivals(MakeDate(2021, 1, 1), MakeDate(2021, 12, 31)), Keep());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->registros, u"0"_s);
    // With no stays the persons total is empty while the amounts show zero.
    EXPECT_EQ(none->personas, u""_s);
    EXPECT_EQ(none->bruto, u"0,00 €"_s);

    EXPECT_EQ(stays_->Summary(StayFilter::Every(), Keep()).stays.RowCount(), 4u);
    const std::optional<SummaryTotals> every = stays_->Summary(StayFilter::Every(), Keep()).totals;
    ASSERT_TRUE(every);
    // personas 1+4+2+3=10 and bruto 4+1234567.25+0.5+8=1234579.75.
    EXPECT_EQ(
        (QStringList{every->registros, every->personas, every->bruto, every->iva, every->total}),
        (QStringList{u"4"_s, u"10"_s, u"1.234.579,75 €"_s, u"123.457,98 €"_s,
                     u"1.358.037,73 €"_s}));
    EXPECT_EQ(stays_->ReadRangeEnd(RangeEnd::FirstArrival, Keep()).date, QDate(2019, 12, 31));
    // Dan arrives on 1 February and leaves three days later, on 4 February.
    EXPECT_EQ(stays_->ReadRangeEnd(RangeEnd::LastDeparture, Keep()).date, QDate(2020, 2, 4));
}

// The whole register is read another way than a selection of it: texts with the characters
// that way escapes, and a text that looks like its NULL, still come back as stored.
TEST_P(BothRegistersTest, TheWholeRegisterReadsBackEveryTextAsStored) {
    const QStringList names{u"back\\slash"_s, u"tab\there\nline"_s, u"cr\rend"_s, u"\\N"_s,
                            u"\\t"_s,         u"\b\f\v"_s,          u""_s,        u"李小龙"_s,
                            u"trailing\\"_s};
    for (const QString& name : names) {
        Store(Stay(name, MakeDate(2020, 3, 10)));
    }
    StayRecord noRef = Stay(u"sin referencia"_s, MakeDate(2020, 3, 11));
    // A null ref must come back as an empty text.
    noRef.ref = QString();
    Store(noRef);
    // A changed stay is written anew at the end of the server's table: the list still comes in
    // id order.
    ASSERT_TRUE(stays_->UpdateNames(1, u"R-back\\slash"_s, u"back\\slash"_s, Keep()));

    const StaySummary summary = stays_->Summary(StayFilter::Every(), Keep());
    EXPECT_EQ(Names(summary.stays), names + QStringList{u"sin referencia"_s});
    // Row 3's name is the two characters backslash-N, and its ref R-\N must come back as that
    // text, not as NULL.
    EXPECT_EQ(summary.stays.CellText(3, StayColumns::Ref), u"R-\\N"_s);
    // The stay without a ref is stored last, at index 9, after the nine names.
    EXPECT_EQ(summary.stays.CellText(names.size(), StayColumns::Ref), u""_s);
    EXPECT_EQ(Shown(summary.stays).first(),
              u"1|R-back\\slash|back\\slash|10/03/2020|13/03/2020|2|2,00|12,00|1,20|13,20"_s);
    ASSERT_TRUE(summary.totals);
    EXPECT_EQ(summary.totals->registros, u"10"_s);
}

TEST_P(BothRegistersTest, AnEmptyRegisterHasNoRangeAndNoStays) {
    // An empty register reads successfully but gives no first arrival.
    const StoredRangeEnd first = stays_->ReadRangeEnd(RangeEnd::FirstArrival, Keep());
    EXPECT_TRUE(first.read);
    EXPECT_FALSE(first.date);
    EXPECT_EQ(stays_->Summary(StayFilter::Every(), Keep()).stays.RowCount(), 0u);
}

// What the windows and commands ask of any register besides its stays: what it is, whether the
// program's copies apply to it (to the file, not to the server), and what it changed since it
// was opened, which only the file counts.
TEST_P(BothRegistersTest, SaysWhatItIsWhetherCopiesApplyAndWhatItChanged) {
    const RecordId id = Store(Stay(u"Ana"_s, MakeDate(2016, 7, 1)));
    ASSERT_TRUE(stays_->UpdateNames(id, u"B-2"_s, u"Bea"_s, Keep()));
    const QString description = stays_->Description();
    if (GetParam() == Kind::File) {
        const QString path = directory_.filePath(u"datos.nxd"_s);
        EXPECT_TRUE(stays_->IsLocalFile());
        EXPECT_EQ(stays_->LocalFilePath(), path);
        EXPECT_EQ(description, u"archivo "_s + QDir::toNativeSeparators(path));
        // One insert and one rename make two changes.
        EXPECT_EQ(stays_->ChangesSinceOpening(Keep()), 2);
        return;
    }
    EXPECT_FALSE(stays_->IsLocalFile());
    EXPECT_EQ(stays_->LocalFilePath(), u""_s);
    EXPECT_TRUE(description.startsWith(u"PostgreSQL "_s)) << description.toStdString();
    EXPECT_TRUE(description.endsWith(u", base de datos "_s + database_->Name()))
        << description.toStdString();
    // The server counts no changes, so it reports none rather than zero.
    EXPECT_EQ(stays_->ChangesSinceOpening(Keep()), std::nullopt);
}

// A copy keeps ids and texts; streamed back, the stays come in parts, in id order.
TEST_P(BothRegistersTest, CopiesKeepIdsAndStreamBackInParts) {
    std::vector<StayRecord> copies;
    for (int i = 0; i < 5000; ++i) {
        // Arrivals cycle over 700 days. Ids are 10, 12, …, up to 10+2*4999=10008, leaving gaps the
        // copy must keep.
        StayRecord stay = Stay(u"Huésped\t%1"_s.arg(i), AddDays(MakeDate(2018, 1, 1), i % 700));
        stay.id = 10 + 2 * i;
        copies.push_back(stay);
    }
    ASSERT_TRUE(stays_->BeginCopy(Keep()));
    ASSERT_TRUE(stays_->StoreCopies(copies, StayRegister::CopiedIds::Keep, Keep()));
    ASSERT_EQ(stays_->EndCopy(true, Keep()), StayRegister::CopyEnding::Kept);

    std::vector<std::size_t> parts;
    QStringList shown;
    ASSERT_TRUE(stays_->StreamStays(
        StayFilter::Every(),
        [&](const StayList& part) {
            parts.push_back(part.RowCount());
            shown << Shown(part);
        },
        Keep()));
    // Parts hold at most 4096 rows, so 5000 stays arrive as 4096 and then 904.
    EXPECT_EQ(parts, (std::vector<std::size_t>{4096, 904}));
    ASSERT_EQ(shown.size(), 5000);
    EXPECT_EQ(shown[0],
              u"10|R-Huésped\t0|Huésped\t0|01/01/2018|04/01/2018|2|2,00|12,00|1,20|13,20"_s);
    EXPECT_EQ(shown[4999].section(u'|', 0, 0), u"10008"_s);
    // The next stored stay takes 10009, one above the highest copied id rather than the next free
    // gap.
    EXPECT_EQ(Store(Stay(u"Nueva"_s, MakeDate(2018, 1, 1))), 10009)
        << "a stay saved after the copy takes the next id";
}

TEST_P(BothRegistersTest, ACopyThatIsNotCommittedLeavesNothing) {
    ASSERT_TRUE(stays_->BeginCopy(Keep()));
    const std::vector<StayRecord> copies{Stay(u"Ana"_s, MakeDate(2018, 1, 1))};
    ASSERT_TRUE(stays_->StoreCopies(copies, StayRegister::CopiedIds::New, Keep()));
    // Ending without commit drops everything stored since BeginCopy.
    ASSERT_EQ(stays_->EndCopy(false, Keep()), StayRegister::CopyEnding::Dropped);
    EXPECT_EQ(stays_->Totals(StayFilter::Every(), Keep())->registros, u"0"_s);
}

INSTANTIATE_TEST_SUITE_P(Registers, BothRegistersTest, ::testing::Values(Kind::File, Kind::Server),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             // These names appear in the test names, telling which backend a
                             // result came from.
                             return info.param == Kind::File ? "Archivo" : "Servidor";
                         });

} // namespace
