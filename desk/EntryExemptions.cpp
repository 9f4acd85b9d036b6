/*
 * Checks the exemptions of a stay being entered in a fixed order, storability first and then a
 * note with nobody exempt, and returns only the first refusal.
 */
#include "desk/EntryExemptions.h"

std::optional<ExemptionsRefusal> CheckEntryExemptions(const StayExemptions& exemptions) {
    if (std::optional<QString> fault = ExemptionsFault(exemptions)) {
        return ExemptionsRefusal{ExemptionsRefusal::Kind::Unstorable, std::move(*fault)};
    }
    if (exemptions.Persons() == 0 && !exemptions.note.isEmpty()) {
        return ExemptionsRefusal{ExemptionsRefusal::Kind::NoteWithoutPersons, {}};
    }
    return std::nullopt;
}
