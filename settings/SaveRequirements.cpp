/*
 * Decides whether a stay may be saved. The reference is checked before the name, so when both are
 * empty and both are required, only the reference's message and caption ids come back.
 */
#include "settings/SaveRequirements.h"

#include "res/StringTable.h"
#include "settings/SettingsReaders.h"

std::optional<MissingFieldRefusal> CheckSaveRequirements(const SettingsStore& settings,
                                                         QStringView reference, QStringView name) {
    if (reference.isEmpty() && ReferenceRequired(settings)) {
        return MissingFieldRefusal{RequiredField::Reference, IDS_REFERENCE_REQUIRED,
                                   IDS_REFERENCE_REQUIRED_CAPTION};
    }
    if (name.isEmpty() && NameRequired(settings)) {
        return MissingFieldRefusal{RequiredField::Name, IDS_NAME_REQUIRED,
                                   IDS_NAME_REQUIRED_CAPTION};
    }
    return std::nullopt;
}
