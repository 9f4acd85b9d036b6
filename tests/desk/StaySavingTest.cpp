#include "desk/StaySaving.h"

#include "desk/StayEntry.h"
#include "register/StayRegister.h"
#include "register/factory/RegisterFactory.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

namespace {

// A save that failed on a lost server is tried once more where the face asks for it, and only
// then; what the last try gave is the outcome.
TEST(SaveWithRetry, TriesOnceMoreOnlyAfterAFailureOnALostServer) {
    using enum StayRegister::SaveOutcome;
    struct Case {
        const char* what;
        std::vector<SaveResult> answers; // of each try, in turn
        bool reachable;
        LostServerRetry retry;
        SaveResult outcome;
        std::size_t tries;
    };
    const Case cases[] = {
        {"stored at once", {Stored}, false, LostServerRetry::Once, Stored, 1},
        {"already stored at once", {AlreadyStored}, false, LostServerRetry::Once, AlreadyStored, 1},
        {"failed, server still there", {Failed, Stored}, true, LostServerRetry::Once, Failed, 1},
        {"failed, server lost: stored again",
         {Failed, Stored},
         false,
         LostServerRetry::Once,
         Stored,
         2},
        {"failed, server lost: the first try had stored it",
         {Failed, AlreadyStored},
         false,
         LostServerRetry::Once,
         AlreadyStored,
         2},
        {"failed twice on a lost server",
         {Failed, Failed, Stored},
         false,
         LostServerRetry::Once,
         Failed,
         2},
        {"the window never tries again",
         {Failed, Stored},
         false,
         LostServerRetry::Never,
         Failed,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t tries = 0;
        const SaveResult outcome = SaveWithRetry([&] { return c.answers.at(tries++); },
                                                 [&] { return c.reachable; }, c.retry);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(tries, c.tries);
    }
}

QuotedStay AQuotedStay() {
    const StayDraft draft{.reference = QStringLiteral("R-1"),
                          .name = QStringLiteral("Ana"),
                          .persons = 2,
                          .arrival = MakeDate(2024, 7, 1),
                          .departure = MakeDate(2024, 7, 4),
                          .category = 1};
    return std::get<QuotedStay>(QuoteStay(draft));
}

// On a register file: each stay stored under its key with its number readable after it; a
// register that is not open stores nothing and says why, however often it is tried.
TEST(SaveStay, StoresOnAFileAndTellsTheNumberOrWhyNot) {
    ScopedTestDirectory directory;
    const QString location = directory.filePath(QStringLiteral("datos.nxd"));
    const std::unique_ptr<StayRegister> stays = MakeStayRegister(location);
    QStringList failures;
    const FailureReporter report = [&failures](const QString& text) { failures << text; };
    ASSERT_TRUE(stays->Open(location));
    ASSERT_TRUE(stays->PrepareStays(true, report));
    EXPECT_FALSE(WaitingForServer(*stays));

    const QuotedStay stay = AQuotedStay();
    for (const RecordId expected : {RecordId{1}, RecordId{2}}) {
        EXPECT_EQ(SaveStay(*stays, stay, QUuid::createUuid(), report, LostServerRetry::Once),
                  SaveResult::Stored);
        EXPECT_EQ(SavedStayId(*stays, report), expected);
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();

    stays->Close();
    EXPECT_EQ(SaveStay(*stays, stay, QUuid::createUuid(), report, LostServerRetry::Never),
              SaveResult::Failed);
    EXPECT_FALSE(failures.isEmpty());
    EXPECT_FALSE(WaitingForServer(*stays)); // a file is never waited for
}

} // namespace
