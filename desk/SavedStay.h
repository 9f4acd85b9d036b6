#pragma once

#include "register/StayRegister.h"

#include <optional>

// A stored stay as it is printed again (`tasvel-cli receipt`): the stay and its exempt
// persons, both read, or no receipt at all rather than one without them.
struct SavedStay {
    enum class Outcome {
        Found,
        Missing, // no stay has the id
        Failed,  // the register failed (reported)
    };
    Outcome outcome = Outcome::Failed;
    std::optional<StoredStay> stay;
    StayExemptions exemptions;
};

SavedStay ReadSavedStay(StayRegister& stays, RecordId id, const FailureReporter& report);
