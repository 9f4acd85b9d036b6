#pragma once

#include "register/StayRegister.h"

#include <optional>

// Correcting a stored stay: its reference and guest name, and its exempt persons. The other
// values were charged and stay as they were.

// What the corrector starts from: the stay as stored and its exemptions.
struct StayToCorrect {
    bool read = false; // false when the stay could not be read: nothing may be written over
    std::optional<StoredStay> stay;
    // None when they could not be read (or there is no stay): they are not written over.
    std::optional<StayExemptions> exemptions;
    // The stay was stored with no person who pays, so at least one exempt person must stay.
    bool paidByNobody = false;
};
StayToCorrect ReadStayToCorrect(StayRegister& stays, RecordId id, const FailureReporter& report);

// What the clerk asks for: the texts, and the exemptions beside those stored.
struct StayCorrection {
    QString ref;
    QString nombre;
    StayExemptions exemptions;
    StayExemptions storedExemptions;
};

enum class CorrectionOutcome {
    Saved,
    NeedsExemptPerson, // nobody pays and no person is exempt: nothing was written
    Failed,            // the register refused (reported); the exemptions may not be stored
};
CorrectionOutcome SaveCorrection(StayRegister& stays, RecordId id, bool paidByNobody,
                                 const StayCorrection& correction, const FailureReporter& report);

// Whether a stay nobody pays for needs an exempt person before it is stored again.
bool NeedsExemptPerson(bool paidByNobody, const StayExemptions& exemptions);
