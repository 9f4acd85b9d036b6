/*
 * Loads a stored stay for correction and writes back its names and, only when they changed, its
 * exemptions. It refuses first when a stay nobody pays for would keep no exempt person.
 */
#include "desk/StayCorrection.h"

StayToCorrect ReadStayToCorrect(StayRegister& stays, RecordId id, const FailureReporter& report) {
    StayToCorrect toCorrect;
    StayRead read = stays.Read(id, report);
    toCorrect.read = read.read;
    toCorrect.stay = std::move(read.stay);
    if (toCorrect.stay) {
        // A stored paying count of exactly "0" marks a stay nobody pays for.
        toCorrect.paidByNobody = toCorrect.stay->Text(StayColumns::Pax) == u"0";
        toCorrect.exemptions = stays.Exemptions(id, report);
    }
    return toCorrect;
}

bool NeedsExemptPerson(bool paidByNobody, const StayExemptions& exemptions) {
    return paidByNobody && exemptions.Persons() == 0;
}

CorrectionOutcome SaveCorrection(StayRegister& stays, RecordId id, bool paidByNobody,
                                 const StayCorrection& correction, const FailureReporter& report) {
    if (NeedsExemptPerson(paidByNobody, correction.exemptions)) {
        return CorrectionOutcome::NeedsExemptPerson;
    }
    if (!stays.UpdateNames(id, correction.ref, correction.nombre, report)) {
        return CorrectionOutcome::Failed;
    }
    // The names are written first, so a failure here can leave the new names beside the old
    // exemptions.
    if (correction.exemptions != correction.storedExemptions &&
        !stays.SetExemptions(id, correction.exemptions, report)) {
        return CorrectionOutcome::Failed;
    }
    return CorrectionOutcome::Saved;
}
