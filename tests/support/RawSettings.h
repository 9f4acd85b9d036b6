#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <map>

// The program's per-user settings as the platform keeps them, read and written behind the
// store's back, for setting up and checking tests.
QSettings RawSettings();

using SettingsValues = std::map<QString, QVariant>;

// Everything stored in section "Settings", by key; and storing some.
SettingsValues StoredSettings();
void StoreSettings(const SettingsValues& values);
