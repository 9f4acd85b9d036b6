#pragma once

#include "settings/SettingsStore.h"

#include <QStringView>

#include <optional>

// A field the settings require before a stay may be saved.
enum class RequiredField { Reference, Name };

// How a missing field is shown: message and caption string ids.
struct MissingFieldRefusal {
    RequiredField field;
    int textId;
    int captionId;
};

// The reference, then the name: the first one that is empty (length 0; spaces count as text)
// while its switch, "req_referencia" or "req_nombre", is on. A missing switch counts as on, and
// so does any value but 0.
std::optional<MissingFieldRefusal> CheckSaveRequirements(const SettingsStore& settings,
                                                         QStringView reference, QStringView name);
