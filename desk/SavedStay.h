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

// A receipt printed again from a list shows the cells of its row; the register gives what the
// row lacks.
//
// The gross tax and the IVA of a stay among today's arrivals, whose row shows only its total.
StoredBrutoIva ChargedAmountsToReprint(StayRegister& stays, RecordId id,
                                       const FailureReporter& report);
// The exempt persons of a listed stay: none when they cannot be read, since the stay's other
// reads have already told the clerk of the failure.
StayExemptions ExemptionsToReprint(StayRegister& stays, RecordId id);
