// The exempt persons of stays, the same on the SQLite file and on the PostgreSQL server: stored
// with their stay, shown in the list, printed on the receipt, counted in the figures by period,
// removed with their stay and carried by a copy.
#include "printing/StayReceipt.h"
#include "printing/StayReceiptFields.h"
#include "register/file/FileStayRegister.h"
#include "register/server/ServerStayRegister.h"
#include "reports/PeriodFigures.h"
#include "reports/StayListText.h"
#include "tests/server/TestServer.h"
#include "tests/support/MoneyValues.h"
#include "tests/support/QStringPrint.h"
#include "tests/support/TempDir.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Selects the register under test; the instantiation names the two cases Archivo and Servidor.
enum class Kind { File, Server };

// Counts in the order the receipts show: under 16, health, social programme, force majeure.
// Exempt({0, 0, 1, 2}) prints one for a social programme and two for force majeure.
StayExemptions Exempt(std::array<std::int32_t, kExemptReasonCount> counts, QString note = {}) {
    return {counts, std::move(note)};
}

class ExemptionsBothRegistersTest : public ::testing::TestWithParam<Kind> {
  protected:
    // The file register lives in a temporary directory. The server register gets a scratch
    // database of its own, and its tests are skipped when the environment names no test server;
    // stays_ then stays null.
    void SetUp() override {
        if (GetParam() == Kind::File) {
            auto file = std::make_unique<FileStayRegister>();
            ASSERT_TRUE(file->Open(directory_.filePath(u"datos.nxd"_s)));
            ASSERT_TRUE(file->PrepareStays(true, Keep()));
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
        ASSERT_TRUE(server->PrepareStays(true, Keep()));
        stays_ = std::move(server);
    }

    // Every failure collected through Keep fails the test here, so a test that expects failures
    // must clear failures_ itself.
    void TearDown() override {
        if (stays_ != nullptr) {
            stays_->Close();
        }
        EXPECT_TRUE(failures_.isEmpty()) << failures_.join(u'\n').toStdString();
    }

    // Collects failures instead of stopping, so a test can count and read them.
    FailureReporter Keep() {
        return [this](const QString& message) { failures_ << message; };
    }

    // A stay of `nights` nights in July 2016 at 2,00 € a night per paying person.
    static StayRecord Stay(const QString& nombre, CalendarDate llegada, std::int32_t pax,
                           std::int32_t nights, StayExemptions exemptions = {}) {
        // For example Bea, 2 persons and 7 nights: bruto 28,00, iva 2,80, total 30,80. Cid, with
        // no paying persons, gets 0,00 in all three.
        const double bruto = 2.0 * pax * nights;
        StayRecord stay =
            NewStayRecord(u"R-"_s + nombre, nombre, llegada, AddDays(llegada, nights), pax, 2.0f,
                          {.nights = nights,
                           .bruto = Euros(bruto),
                           .iva = Euros(bruto / 10),
                           .total = Euros(bruto * 1.1)});
        stay.exemptions = std::move(exemptions);
        return stay;
    }

    // Stored as the form stores it (under a save key) or as a plain insert.
    RecordId Store(const StayRecord& stay, bool withKey) {
        // Both ways read the id back through LastInsertedId; -1 stands for none.
        if (withKey) {
            EXPECT_EQ(stays_->Save(stay, QUuid::createUuid(), Keep()),
                      StayRegister::SaveOutcome::Stored);
        } else {
            EXPECT_TRUE(stays_->Insert(stay, Keep()));
        }
        return stays_->LastInsertedId(Keep()).value_or(-1);
    }

    QStringList ExemptColumn(const StayList& stays) {
        QStringList cells;
        for (std::size_t row = 0; row < stays.RowCount(); ++row) {
            cells << stays.CellText(row, StayList::Exentos);
        }
        return cells;
    }

    ScopedTestDirectory directory_;
    std::optional<TestServer> server_;
    std::unique_ptr<ScratchDatabase> database_;
    std::unique_ptr<StayRegister> stays_;
    QStringList failures_;
};

TEST_P(ExemptionsBothRegistersTest, ExemptPersonsGoFromTheSaveToTheListTheReceiptAndTheFigures) {
    struct Case {
        QString nombre;
        CalendarDate llegada;
        std::int32_t pax;
        std::int32_t nights;
        StayExemptions exemptions;
        bool withKey;
        QString listed; // the list's last cell
        QStringList receipt;
    };
    // The listed cell is the sum of the counts: Bea 2, Cid 3+1 = 4, Dan 1+2 = 3, Ana 0.
    const std::vector<Case> cases{
        {u"Ana"_s, MakeDate(2016, 7, 1), 2, 3, {}, true, u"0"_s, {}},
        {u"Bea"_s,
         MakeDate(2016, 7, 2),
         2,
         7,
         Exempt({2, 0, 0, 0}, u"Libro de familia 12"_s),
         true,
         u"2"_s,
         {u"Exentos: 2 menores de 16 años"_s, u"Justificante: Libro de familia 12"_s}},
        // Nobody pays: children under 16 and a parent on a health stay.
        {u"Cid"_s,
         MakeDate(2016, 8, 3),
         0,
         2,
         Exempt({3, 1, 0, 0}, u"Cert. H-9; «hospital»"_s),
         false,
         u"4"_s,
         {u"Exentos: 3 menores de 16 años"_s, u"Exentos: 1 por motivos de salud"_s,
          u"Justificante: Cert. H-9; «hospital»"_s}},
        {u"Dan"_s,
         MakeDate(2016, 10, 1),
         1,
         4,
         Exempt({0, 0, 1, 2}),
         false,
         u"3"_s,
         {u"Exentos: 1 de un programa social"_s, u"Exentos: 2 por fuerza mayor"_s}},
    };
    std::vector<RecordId> ids;
    for (const Case& c : cases) {
        // Ana and Bea go through the save key, Cid and Dan through a plain insert, so both ways of
        // storing must keep the exemptions.
        ids.push_back(Store(Stay(c.nombre, c.llegada, c.pax, c.nights, c.exemptions), c.withKey));
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(stays_->Exemptions(ids[i], Keep()), cases[i].exemptions) << i;
    }

    const StaySummary summary = stays_->Summary(StayFilter::Every(), Keep());
    ASSERT_TRUE(summary.complete);
    QStringList listed;
    for (const Case& c : cases) {
        listed << c.listed;
    }
    EXPECT_EQ(ExemptColumn(summary.stays), listed);
    // The persons who pay are the totals' persons, as before.
    EXPECT_EQ(summary.totals->personas, u"5"_s);
    const std::string csv = StayListCsv(summary.stays);
    EXPECT_NE(csv.find("iva;total;Exentos\r\n"), std::string::npos) << csv;
    // Cid's row: no paying persons gives zero amounts, followed by its 4 exempt persons.
    EXPECT_NE(csv.find(";0,00;0,00;0,00;4\r\n"), std::string::npos) << csv;

    for (std::size_t row = 0; row < cases.size(); ++row) {
        const StayList::Values values = summary.stays.RowValues(row);
        const QStringList printed =
            values.exemptions != nullptr ? ReceiptExemptLines(*values.exemptions) : QStringList();
        EXPECT_EQ(printed, cases[row].receipt) << row;
    }
    // The lines follow the persons who pay; a receipt without them reads as ever.
    ReceiptFields bea =
        SummaryRowFields([&](int column) { return summary.stays.CellText(1, column); });
    // Copied before exemptLines is set, to check that a receipt without the lines keeps its old
    // layout.
    const ReceiptFields plain = bea;
    bea.exemptLines = cases[1].receipt;
    EXPECT_TRUE(BuildReceiptTexts(bea).body.contains(
        u"Personas: 2\rExentos: 2 menores de 16 años\rJustificante: Libro de familia 12\r\r"
        u"Bruto:"_s))
        << BuildReceiptTexts(bea).body.toStdString();
    EXPECT_TRUE(BuildReceiptTexts(plain).body.contains(u"Personas: 2\r\rBruto:"_s));

    // Streamed in parts (as totals --by and list read them), a selection by arrival and name.
    PeriodFiguresTally tally(PeriodKind::Quarter);
    ASSERT_TRUE(stays_->StreamStays(
        StayFilter::Arrivals(MakeDate(2016, 7, 1), MakeDate(2016, 12, 31)),
        [&](const StayList& part) { tally.Add(part); }, Keep()));
    const PeriodFiguresTable table = tally.Table(MakeDate(2016, 7, 1), MakeDate(2016, 12, 31));
    ASSERT_EQ(table.periods.size(), 2u);
    const PeriodFigures& third = table.periods[0].figures;
    // 4 paying persons = 2 + 2 + 0; person-nights 2×3 + 2×7 = 20.
    EXPECT_EQ(third.persons, 4);
    EXPECT_EQ(third.personNights, 2 * 3 + 2 * 7);
    // Under 16: Bea 2 + Cid 3 = 5; health: Cid 1. Nights: Bea 2×7 = 14 + Cid 3×2 = 6, and Cid's
    // health exemption 1×2 = 2.
    EXPECT_EQ(third.exemptPersons, (std::array<std::int64_t, 4>{5, 1, 0, 0}));
    EXPECT_EQ(third.exemptPersonNights, (std::array<std::int64_t, 4>{2 * 7 + 3 * 2, 2, 0, 0}));
    const PeriodFigures& fourth = table.periods[1].figures;
    EXPECT_EQ(fourth.exemptPersons, (std::array<std::int64_t, 4>{0, 0, 1, 2}));
    // Dan's 4 nights: 1×4 for the programme, 2×4 = 8 for force majeure.
    EXPECT_EQ(fourth.exemptPersonNights, (std::array<std::int64_t, 4>{0, 0, 4, 8}));
    EXPECT_EQ(table.total.exemptPersons, (std::array<std::int64_t, 4>{5, 1, 1, 2}));

    // The name part "ci" picks only Cid, so the map holds just his id.
    const std::optional<ExemptionsById> cid = stays_->ExemptionsOf(
        StayFilter::Arrivals(MakeDate(2016, 7, 1), MakeDate(2016, 12, 31), u"ci"_s), Keep());
    ASSERT_TRUE(cid);
    EXPECT_EQ(*cid, (ExemptionsById{{ids[2], cases[2].exemptions}}));
}

TEST_P(ExemptionsBothRegistersTest, ExemptionsAreCorrectedAndLeaveWithTheirStay) {
    const RecordId kept =
        Store(Stay(u"Ana"_s, MakeDate(2016, 7, 1), 2, 3, Exempt({1, 0, 0, 0})), true);
    const RecordId gone =
        Store(Stay(u"Bea"_s, MakeDate(2016, 7, 1), 2, 3, Exempt({0, 2, 0, 0}, u"C-1"_s)), true);
    // Replaces every count and the note, not only the counts that are set.
    ASSERT_TRUE(stays_->SetExemptions(kept, Exempt({0, 0, 0, 3}, u"incendio"_s), Keep()));
    EXPECT_EQ(stays_->Exemptions(kept, Keep()), Exempt({0, 0, 0, 3}, u"incendio"_s));

    EXPECT_EQ(stays_->Delete(gone, Keep()), 1);
    EXPECT_EQ(stays_->Exemptions(gone, Keep()), StayExemptions{});
    // A new stay never inherits them, even where the register gives the freed id again.
    const RecordId next = Store(Stay(u"Cid"_s, MakeDate(2016, 7, 1), 2, 3), false);
    EXPECT_EQ(stays_->Exemptions(next, Keep()), StayExemptions{});
    // Only kept has exemptions; Cid was stored without any.
    EXPECT_EQ(stays_->ExemptionsOf(StayFilter::Every(), Keep()),
              (ExemptionsById{{kept, Exempt({0, 0, 0, 3}, u"incendio"_s)}}));

    // Clearing the exemptions takes the stay out of ExemptionsOf but keeps it: both Ana and Cid
    // are still counted.
    ASSERT_TRUE(stays_->SetExemptions(kept, {}, Keep()));
    EXPECT_EQ(stays_->ExemptionsOf(StayFilter::Every(), Keep()), ExemptionsById{});
    EXPECT_EQ(stays_->Totals(StayFilter::Every(), Keep())->registros, u"2"_s);
}

TEST_P(ExemptionsBothRegistersTest, ACopyCarriesTheExemptionsWithOrWithoutTheIds) {
    // The same four stays are copied twice into one register, first keeping their ids, then taking
    // new ones.
    for (const auto ids : {StayRegister::CopiedIds::Keep, StayRegister::CopiedIds::New}) {
        std::vector<StayRecord> copies{
            Stay(u"Ana"_s, MakeDate(2016, 7, 1), 2, 3),
            Stay(u"Bea"_s, MakeDate(2016, 7, 2), 0, 3, Exempt({2, 0, 0, 0}, u"L-1"_s)),
            Stay(u"Cid"_s, MakeDate(2016, 7, 3), 1, 3),
            Stay(u"Dan"_s, MakeDate(2016, 7, 4), 1, 3, Exempt({0, 0, 1, 0}))};
        // Kept ids run from 20 to 23, so Bea is 21, the id read at the end.
        const RecordId first = ids == StayRegister::CopiedIds::Keep ? 20 : 0;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            copies[i].id = first + static_cast<RecordId>(i);
        }
        ASSERT_TRUE(stays_->BeginCopy(Keep()));
        ASSERT_TRUE(stays_->StoreCopies(copies, ids, Keep()));
        ASSERT_EQ(stays_->EndCopy(true, Keep()), StayRegister::CopyEnding::Kept);
    }
    const StaySummary summary = stays_->Summary(StayFilter::Every(), Keep());
    QStringList names;
    for (std::size_t row = 0; row < summary.stays.RowCount(); ++row) {
        names << summary.stays.CellText(row, StayList::Nombre);
    }
    // Eight rows: both rounds in the order they were copied.
    EXPECT_EQ(names, (QStringList{u"Ana"_s, u"Bea"_s, u"Cid"_s, u"Dan"_s, u"Ana"_s, u"Bea"_s,
                                  u"Cid"_s, u"Dan"_s}));
    EXPECT_EQ(ExemptColumn(summary.stays),
              (QStringList{u"0"_s, u"2"_s, u"0"_s, u"1"_s, u"0"_s, u"2"_s, u"0"_s, u"1"_s}));
    // Reached through the id that the first round kept.
    EXPECT_EQ(stays_->Exemptions(21, Keep()), Exempt({2, 0, 0, 0}, u"L-1"_s));
}

// A table of exemptions damaged or written by hand: a count that is no number of persons from 0
// to 99 is not read as another one; the reads that meet it fail and say which stay it is.
TEST_P(ExemptionsBothRegistersTest, ACountThatIsNoNumberOfPersonsIsRefusedWithItsStay) {
    struct Case {
        const char* set;
        QString shown;
        bool onServer;
    };
    // The first three are counts out of range (one past 32 bits, one negative, one above 99). The
    // last two run only on the file, where a SQLite column keeps a fraction or a text as it is
    // given.
    const std::vector<Case> cases{
        {"menores = 4294967297", u"menores de 16 años que no es de 0 a 99: \"4294967297\""_s, true},
        {"salud = -5", u"por motivos de salud que no es de 0 a 99: \"-5\""_s, true},
        {"fuerza_mayor = 100", u"por fuerza mayor que no es de 0 a 99: \"100\""_s, true},
        {"programa = 2.5", u"de un programa social que no es de 0 a 99: \"2.5\""_s, false},
        {"programa = 'dos'", u"de un programa social que no es de 0 a 99: \"dos\""_s, false},
    };
    const RecordId id =
        Store(Stay(u"Ana"_s, MakeDate(2016, 7, 1), 2, 3, Exempt({1, 0, 0, 0}, u"L-1"_s)), true);
    // The columns are widened so that a value past 32 bits can be stored, and the register is
    // reopened on the changed table; its ExemptionsProblem must stay empty, so the wider types are
    // accepted on opening.
    if (GetParam() == Kind::Server) {
        // As an administrator might make it by hand: counts of a type that holds more.
        ASSERT_EQ(database_->Admin(u"ALTER TABLE exentos ALTER menores TYPE bigint,"
                                   " ALTER salud TYPE bigint, ALTER fuerza_mayor TYPE bigint"_s),
                  u""_s);
        stays_->Close();
        auto server = std::make_unique<ServerStayRegister>();
        ASSERT_TRUE(server->Open(database_->Connection()));
        ASSERT_TRUE(server->PrepareStays(true, Keep()));
        ASSERT_EQ(server->ExemptionsProblem(), u""_s);
        stays_ = std::move(server);
    }
    for (const Case& c : cases) {
        if (GetParam() == Kind::Server && !c.onServer) {
            continue;
        }
        const QString set = QString::fromLatin1(c.set);
        // Each case starts again from a valid count, so no bad value is left over from the case
        // before. The update has no condition, and there is only this one stay.
        ASSERT_TRUE(stays_->SetExemptions(id, Exempt({1, 0, 0, 0}, u"L-1"_s), Keep()));
        if (GetParam() == Kind::Server) {
            ASSERT_EQ(database_->Admin(u"UPDATE exentos SET "_s + set), u""_s);
        } else {
            ASSERT_TRUE(static_cast<FileStayRegister&>(*stays_).Connection().Execute(
                {(u"UPDATE exentos SET "_s + set).toStdString(), {}}, {}, Keep()));
        }
        // Each read must name the stay by its id and show the stored value as it is.
        const QString expected =
            u"La tabla exentos tiene en la estancia %1 un número de exentos "_s.arg(id) + c.shown;
        EXPECT_FALSE(stays_->Exemptions(id, Keep())) << c.set;
        EXPECT_FALSE(stays_->ExemptionsOf(StayFilter::Every(), Keep())) << c.set;
        EXPECT_FALSE(stays_->Summary(StayFilter::Every(), Keep()).complete) << c.set;
        EXPECT_FALSE(stays_->StreamStays(
            StayFilter::Arrivals(MakeDate(2016, 7, 1), MakeDate(2016, 7, 1)),
            [](const StayList&) {}, Keep()))
            << c.set;
        // Four reads fail, and each must report exactly one failure.
        ASSERT_EQ(failures_.size(), 4) << failures_.join(u'\n').toStdString();
        for (const QString& failure : failures_) {
            EXPECT_TRUE(failure.startsWith(expected)) << failure.toStdString();
        }
        // Cleared so the next case counts afresh and TearDown finds no failures left.
        failures_.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Registers, ExemptionsBothRegistersTest,
                         ::testing::Values(Kind::File, Kind::Server),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return info.param == Kind::File ? "Archivo" : "Servidor";
                         });

} // namespace
