/*
 * Checks CheckSaveRequirements against the stored switches ReqReferencia and ReqNombre: an unset
 * switch counts as on, any nonzero value, even negative, as on, and 0 as off. An empty reference
 * is reported before an empty name, and a refusal carries the field with its text and caption ids.
 * Each case writes only the switches it gives, into a store in its own temporary directory.
 */
#include "settings/SaveRequirements.h"
#include "res/StringTable.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(SaveRequirements, TheReferenceIsCheckedFirstAndAnyNonZeroSwitchIsOn) {
    struct Case {
        std::optional<int> reqReferencia; // nothing: not stored
        std::optional<int> reqNombre;
        QString reference;
        QString name;
        std::optional<RequiredField> missing;
    };
    const Case cases[] = {
        {{}, {}, "", "", RequiredField::Reference},
        {{}, {}, "R", "", RequiredField::Name},
        {{}, {}, " ", " ", std::nullopt}, // spaces are text
        {{}, {}, "R", "Ana", std::nullopt},
        {0, {}, "", "", RequiredField::Name},
        {0, {}, "", "Ana", std::nullopt},
        {2, 0, "", "", RequiredField::Reference},
        {-1, 0, "R", "", std::nullopt},
        {0, -1, "R", "", RequiredField::Name},
        {0, 0, "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        // 99 in the trace marks a switch left unset.
        SCOPED_TRACE(testing::Message()
                     << "req_referencia " << c.reqReferencia.value_or(99) << ", req_nombre "
                     << c.reqNombre.value_or(99) << ", '" << c.reference.toStdString() << "', '"
                     << c.name.toStdString() << "'");
        // A fresh directory per case keeps switches from one case out of the next.
        ScopedTestDirectory directory;
        SettingsStore settings;
        if (c.reqReferencia) {
            settings.WriteProfileInt(SettingsKey::ReqReferencia, *c.reqReferencia);
        }
        if (c.reqNombre) {
            settings.WriteProfileInt(SettingsKey::ReqNombre, *c.reqNombre);
        }
        const auto refusal = CheckSaveRequirements(settings, c.reference, c.name);
        ASSERT_EQ(refusal.has_value(), c.missing.has_value());
        if (!refusal) {
            continue;
        }
        EXPECT_EQ(refusal->field, *c.missing);
        const bool reference = *c.missing == RequiredField::Reference;
        EXPECT_EQ(refusal->textId, reference ? IDS_REFERENCE_REQUIRED : IDS_NAME_REQUIRED);
        EXPECT_EQ(LoadResourceString(refusal->captionId),
                  reference ? "Referencia requerida" : "Nombre requerido");
    }
}

} // namespace
