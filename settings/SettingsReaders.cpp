/*
 * Reads the program's settings through the store, each setting with its own default for a missing
 * key.
 */
#include "settings/SettingsReaders.h"

// The three category readers differ only in what a missing key gives: -1 at start-up, 1 after the
// settings, 0 for printing.
EstablishmentCategory CategoryAtStartUp(const SettingsStore& store) {
    return store.GetProfileInt(SettingsKey::TipoHotel, -1);
}

EstablishmentCategory CategoryAfterSettings(const SettingsStore& store) {
    return store.GetProfileInt(SettingsKey::TipoHotel, 1);
}

EstablishmentCategory CategoryForPrinting(const SettingsStore& store) {
    return store.GetProfileInt(SettingsKey::TipoHotel, 0);
}

QString EstablishmentName(const SettingsStore& store) {
    return store.GetProfileString(SettingsKey::NombreHotel);
}

Establishment EstablishmentForPrinting(const SettingsStore& store) {
    // The view carries its size, so it is converted without needing a terminating zero.
    const std::string_view category = CategoryText(CategoryForPrinting(store));
    return Establishment{
        .category = QString::fromUtf8(category.data(), static_cast<qsizetype>(category.size())),
        .name = EstablishmentName(store),
        .address = store.GetProfileString(SettingsKey::Direccion),
        .city = store.GetProfileString(SettingsKey::Ciudad),
        .nif = store.GetProfileString(SettingsKey::Nif),
    };
}

bool ReferenceRequired(const SettingsStore& store) {
    return store.GetProfileInt(SettingsKey::ReqReferencia, 1) != 0;
}

bool NameRequired(const SettingsStore& store) {
    return store.GetProfileInt(SettingsKey::ReqNombre, 1) != 0;
}

bool PrintReceiptOnSave(const SettingsStore& store) {
    // Unlike the two switches above, only exactly 1 prints; a stored 2 or -1 counts as off.
    return store.GetProfileInt(SettingsKey::Imprimir, 1) == 1;
}

RateRule RatesRule(const SettingsStore& store) {
    return store.GetProfileInt(SettingsKey::Tarifas, 0) == 1 ? RateRule::InForceEachNight
                                                             : RateRule::OriginalTable;
}

QString RegisterLocation(const SettingsStore& store) {
    const QString location = store.GetProfileString(SettingsKey::Registro).trimmed();
    // A location of only spaces trims to empty and falls back to the program's register file.
    return location.isEmpty() ? QString::fromLatin1(ProgramIdentity::kRegisterFile) : location;
}
