/*
 * Opens the per-user native settings under the names QtTestMain sets. It copies section "Settings"
 * out to, or in from, a map whose keys omit the section prefix.
 */
#include "tests/support/RawSettings.h"

QSettings RawSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Tarvenix", "tasvel");
}

SettingsValues StoredSettings() {
    QSettings raw = RawSettings();
    raw.beginGroup("Settings");
    SettingsValues values;
    for (const QString& key : raw.childKeys()) {
        // childKeys lists only keys directly in "Settings", not those of subgroups.
        values[key] = raw.value(key);
    }
    return values;
}

void StoreSettings(const SettingsValues& values) {
    QSettings raw = RawSettings();
    for (const auto& [key, value] : values) {
        // The values are written out when raw is destroyed at the end of the function.
        raw.setValue("Settings/" + key, value);
    }
}
