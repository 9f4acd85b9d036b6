#pragma once

#include "register/FailureReporter.h"
#include "register/RecordId.h"
#include "register/StayRegister.h"

#include <QUuid>

#include <functional>
#include <optional>

struct QuotedStay;

// What became of a save: stored now, stored already by an earlier try whose answer was lost
// (nothing new stored), or not stored (the reason told).
using SaveResult = StayRegister::SaveOutcome;

// When a save is tried again by itself.
enum class LostServerRetry {
    // Once more under the same key when the register is out of reach after a failure: the
    // command line has nobody to press again.
    Once,
    // Never: the window keeps the form and the clerk saves again, under the same key.
    Never,
};

// Runs `attempt`, and once more when it failed, `retry` allows it and `reachable` says the
// register was lost.
SaveResult SaveWithRetry(const std::function<SaveResult()>& attempt,
                         const std::function<bool()>& reachable, LostServerRetry retry);

// Saves a quoted stay under `key`, its failures told to `report`.
SaveResult SaveStay(StayRegister& stays, const QuotedStay& stay, const QUuid& key,
                    const FailureReporter& report, LostServerRetry retry);

// The number of the stay just saved (the one stored first, when it was already stored); none,
// the reason told, when it cannot be read.
std::optional<RecordId> SavedStayId(StayRegister& stays, const FailureReporter& report);

// A register on a server that is not open now but may be later: a save is refused before it
// is tried, and the clerk told to save again once it is back.
bool WaitingForServer(const StayRegister& stays);
