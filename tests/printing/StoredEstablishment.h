/*
 * Writes an establishment into the settings store under the keys the settings dialog uses, so that
 * code reading those settings afterwards finds it; call Store before that code runs.
 */
#pragma once

#include "settings/SettingsStore.h"

#include <QString>

// The establishment as the settings dialog stores it.
struct StoredEstablishment {
    int category = 0;
    QString name;
    QString address;
    QString city;
    QString nif;

    void Store() const {
        SettingsStore settings;
        settings.WriteProfileInt(SettingsKey::TipoHotel, category);
        settings.WriteProfileString(SettingsKey::NombreHotel, name);
        settings.WriteProfileString(SettingsKey::Direccion, address);
        settings.WriteProfileString(SettingsKey::Ciudad, city);
        settings.WriteProfileString(SettingsKey::Nif, nif);
    }
};
