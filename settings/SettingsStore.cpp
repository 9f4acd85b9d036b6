/*
 * Reads and writes the per-user settings through QSettings in the native format and user scope,
 * under the company key and the application name the store was built with. Each key is put under
 * the section "Settings". Every method opens its own QSettings, so nothing is held between calls
 * and a write is seen by the next read. The integer and text readers return the caller's default
 * when a value is absent or cannot be used.
 */
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QSettings>

#include <limits>

namespace {

// Joined in front of every key, so "Tipo Hotel" is stored as "Settings/Tipo Hotel".
const QString kSection = QStringLiteral("Settings/");

} // namespace

// The application's name is read once, here, so a later change of it does not move this store.
SettingsStore::SettingsStore() : SettingsStore(QCoreApplication::applicationName()) {}

SettingsStore::SettingsStore(QString applicationName)
    : applicationName_(std::move(applicationName)) {}

int SettingsStore::GetProfileInt(const QString& key, int defaultValue) const {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kCompanyKey,
                       applicationName_);
    const QVariant value = settings.value(kSection + key);
    if (!value.isValid()) {
        return defaultValue;
    }
    // A hand-edited or damaged value that is no 32-bit integer counts as missing.
    bool ok = false;
    // The value goes through its text so that stored numbers and stored texts are read alike: " 42
    // " gives 42, while "4.5" or "abc" sets ok to false.
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    // Parsed as 64 bits first so that an out-of-range text is caught: "3000000000" parses but
    // exceeds the int maximum and yields the default.
    if (!ok || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(number);
}

QString SettingsStore::GetProfileString(const QString& key, const QString& defaultValue) const {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kCompanyKey,
                       applicationName_);
    const QVariant value = settings.value(kSection + key);
    if (!value.isValid()) {
        return defaultValue;
    }
    // A hand-edited settings file may hold a text with unquoted commas, which reads as a list.
    if (value.typeId() == QMetaType::QStringList) {
        // A value read back as the list "Calle A" and "3" is returned as "Calle A, 3".
        return value.toStringList().join(QStringLiteral(", "));
    }
    return value.toString();
}

void SettingsStore::WriteProfileInt(const QString& key, int value) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kCompanyKey,
                       applicationName_);
    settings.setValue(kSection + key, value);
}

void SettingsStore::WriteProfileString(const QString& key, const QString& text) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kCompanyKey,
                       applicationName_);
    settings.setValue(kSection + key, text);
}

bool SettingsStore::IsWritable() const {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kCompanyKey,
                       applicationName_);
    return settings.isWritable();
}
