// A copy into the server register while desks go on saving, and a copy whose confirmation is
// lost on the way.
#include "register/server/ServerStayRegister.h"
#include "tests/server/CuttingProxy.h"
#include "tests/server/TestServer.h"
#include "tests/support/MoneyValues.h"
#include "tests/support/QStringPrint.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Scope = StayRegister::CopyFigureScope;

// The amounts follow from bruto: IVA is a tenth of it and the total is 1.1 times it. AStay(12.5,
// 3) gives 1.25 IVA and 13.75 total.
StayRecord AStay(double bruto, std::int32_t pax = 2) {
    return NewStayRecord(u"C"_s, u"Copia"_s, MakeDate(2027, 2, 17), MakeDate(2027, 2, 21), pax,
                         2.0f,
                         {.nights = 4,
                          .bruto = Euros(bruto),
                          .iva = Euros(bruto / 10),
                          .total = Euros(bruto * 1.1)});
}

// Collects every reported failure. The reporter from Keep captures this, so it must not be called
// after the Failures object is gone.
struct Failures {
    QStringList messages;
    FailureReporter Keep() {
        return [this](const QString& message) { messages << message; };
    }
    std::string Text() const { return messages.join(u'\n').toStdString(); }
};

// The helper fails through ASSERT in a void function, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE to stop the test too.
void OpenWithTable(ServerStayRegister& stays, const QString& connection) {
    ASSERT_TRUE(stays.Open(connection)) << stays.LastOpenError().toStdString();
    Failures failures;
    ASSERT_TRUE(stays.PrepareStays(true, failures.Keep())) << failures.Text();
}

TEST(ServerCopyTest, DesksSaveWhileACopyRunsAndTheCopyCountsOnlyItsOwnStays) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    ServerStayRegister target;
    ASSERT_NO_FATAL_FAILURE(OpenWithTable(target, database.Connection()));
    // A desk that would wait on a lock gives up at once, so waiting shows as a failure.
    ServerStayRegister desk;
    ASSERT_NO_FATAL_FAILURE(
        OpenWithTable(desk, database.Connection() + u" options='-c lock_timeout=200'"_s));
    Failures failures;
    // A stay stored before the copy begins, with bruto 50 and pax 5.
    ASSERT_TRUE(desk.Insert(AStay(50.0, 5), failures.Keep()));

    ASSERT_TRUE(target.BeginCopy(failures.Keep()));
    // EveryStay counts the desk's stay: 1 stay, 5 persons, and amounts in hundredths of 5000, 500
    // and 5500.
    EXPECT_EQ(target.CopyFiguresOf(Scope::EveryStay, failures.Keep()),
              (StayFigures{1, 5, 5000, 500, 5500}));
    const std::vector<StayRecord> copies{AStay(16.0), AStay(12.5, 3)};
    ASSERT_TRUE(target.StoreCopies(copies, StayRegister::CopiedIds::New, failures.Keep()));

    // The desk saves while the copy is still open. It must be stored within its 200 ms lock limit.
    EXPECT_EQ(desk.Save(AStay(7.0, 1), QUuid::createUuid(), failures.Keep()),
              StayRegister::SaveOutcome::Stored)
        << failures.Text();
    // CopiedStays counts only the two copies: pax 2 + 3 = 5, bruto 16.00 + 12.50 = 28.50, IVA 2.85
    // and total 17.60 + 13.75 = 31.35. The desk's 7.0 stay is not counted.
    EXPECT_EQ(target.CopyFiguresOf(Scope::CopiedStays, failures.Keep()),
              (StayFigures{2, 5, 2850, 285, 3135}));
    EXPECT_EQ(target.EndCopy(true, failures.Keep()), StayRegister::CopyEnding::Kept);
    // Four rows in all: the first desk stay, two copies and the second desk stay, with pax 5 + 2 +
    // 3 + 1 = 11.
    EXPECT_EQ(database.Rows(u"SELECT count(*), sum(pax) FROM base"_s), (Rows{{"4", "11"}}));
    EXPECT_TRUE(failures.messages.isEmpty()) << failures.Text();
}

TEST(ServerCopyTest, ACopyWhoseConfirmationIsLostSaysItMayBeStored) {
    REQUIRE_TEST_SERVER(server);
    ScratchDatabase database(*server);
    SKIP_WITHOUT_CUTTING_PROXY();
    CuttingProxy proxy(*server);
    ASSERT_TRUE(proxy.Listening());
    ServerStayRegister target;
    ASSERT_NO_FATAL_FAILURE(OpenWithTable(target, proxy.Connection(database.Name())));
    Failures failures;
    ASSERT_TRUE(target.BeginCopy(failures.Keep()));
    const std::vector<StayRecord> copies{AStay(16.0), AStay(12.5)};
    ASSERT_TRUE(target.StoreCopies(copies, StayRegister::CopiedIds::New, failures.Keep()));

    // The connection drops after the server answers COMMIT. The copy cannot know whether it was
    // kept, so it must end as Unsure.
    proxy.CutAfterAnswerTo("COMMIT");
    EXPECT_EQ(target.EndCopy(true, failures.Keep()), StayRegister::CopyEnding::Unsure);
    EXPECT_EQ(proxy.Cuts(), 1);
    EXPECT_EQ(database.Rows(u"SELECT count(*) FROM base"_s), (Rows{{"2"}}))
        << "the server confirmed it before the answer was lost";
}

} // namespace
