/*
 * Reads stored stays back for printing again: ReadSavedStay needs both the stay and its
 * exemptions, and the two reprint helpers each fetch one piece a listed row lacks.
 */
#include "desk/SavedStay.h"

StoredBrutoIva ChargedAmountsToReprint(StayRegister& stays, RecordId id,
                                       const FailureReporter& report) {
    return stays.BrutoIva(id, report);
}

StayExemptions ExemptionsToReprint(StayRegister& stays, RecordId id) {
    // A failed read gives an empty StayExemptions, so the receipt prints with no exempt persons.
    return stays.Exemptions(id, {}).value_or(StayExemptions{});
}

SavedStay ReadSavedStay(StayRegister& stays, RecordId id, const FailureReporter& report) {
    SavedStay saved;
    StayRead read = stays.Read(id, report);
    if (!read.read) {
        return saved;
    }
    if (!read.stay) {
        saved.outcome = SavedStay::Outcome::Missing;
        return saved;
    }
    const std::optional<StayExemptions> exemptions = stays.Exemptions(id, report);
    // Exemptions that cannot be read leave the outcome Failed, so no receipt is printed without
    // them.
    if (!exemptions) {
        return saved;
    }
    saved.outcome = SavedStay::Outcome::Found;
    saved.stay = std::move(read.stay);
    saved.exemptions = *exemptions;
    return saved;
}
