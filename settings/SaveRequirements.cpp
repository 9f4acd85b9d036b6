#include "settings/SaveRequirements.h"

#include "res/StringTable.h"

std::optional<MissingFieldRefusal> CheckSaveRequirements(const SettingsStore& settings,
                                                         QStringView reference, QStringView name) {
    if (reference.isEmpty() && settings.GetProfileInt(SettingsKey::ReqReferencia, 1) != 0) {
        return MissingFieldRefusal{RequiredField::Reference, IDS_REFERENCE_REQUIRED,
                                   IDS_REFERENCE_REQUIRED_CAPTION};
    }
    if (name.isEmpty() && settings.GetProfileInt(SettingsKey::ReqNombre, 1) != 0) {
        return MissingFieldRefusal{RequiredField::Name, IDS_NAME_REQUIRED,
                                   IDS_NAME_REQUIRED_CAPTION};
    }
    return std::nullopt;
}
