/*
 * Saves a quoted stay's row under the caller's key and retries at most once when the register was
 * lost; a repeat under the same key stores nothing new.
 */
#include "desk/StaySaving.h"

#include "desk/StayEntry.h"

SaveResult SaveWithRetry(const std::function<SaveResult()>& attempt,
                         const std::function<bool()>& reachable, LostServerRetry retry) {
    SaveResult saved = attempt();
    // reachable() is asked only after a failure under Once, and a failure while the register is
    // still reachable is not tried again.
    if (saved == SaveResult::Failed && retry == LostServerRetry::Once && !reachable()) {
        saved = attempt();
    }
    return saved;
}

SaveResult SaveStay(StayRegister& stays, const QuotedStay& stay, const QUuid& key,
                    const FailureReporter& report, LostServerRetry retry) {
    const StayRecord record = stay.Record();
    return SaveWithRetry([&] { return stays.Save(record, key, report); },
                         [&] { return stays.Reachable(); }, retry);
}

std::optional<RecordId> SavedStayId(StayRegister& stays, const FailureReporter& report) {
    return stays.LastInsertedId(report);
}

bool WaitingForServer(const StayRegister& stays) {
    return !stays.IsOpen() && stays.MayBeReachedLater();
}
