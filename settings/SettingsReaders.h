#pragma once

#include "core/Categories.h"
#include "core/RateSchedule.h"
#include "settings/Establishment.h"
#include "settings/SettingsStore.h"

#include <QString>

// The readers of the settings outside the settings dialog, each with its own default for a
// missing value: the defaults differ on purpose and are part of each reader's behaviour.

// "Tipo Hotel" when the main window starts: -1 (nothing configured) when missing.
EstablishmentCategory CategoryAtStartUp(const SettingsStore& store);

// "Tipo Hotel" when the main window refreshes after the settings dialog: 1 when missing.
EstablishmentCategory CategoryAfterSettings(const SettingsStore& store);

// "Tipo Hotel" for the receipt and the listing: 0 when missing.
EstablishmentCategory CategoryForPrinting(const SettingsStore& store);

// "Nombre Hotel": empty when missing.
QString EstablishmentName(const SettingsStore& store);

// The establishment to print, as the settings hold it now: the text of the category read for
// printing (a value outside the category table gives an empty text, so its line stays on the
// printout, blank, rather than naming a category the establishment never chose), and the
// name, address, city and NIF, each empty when missing.
Establishment EstablishmentForPrinting(const SettingsStore& store);

// "req_referencia" and "req_nombre": on when missing; any value but 0 is on.
bool ReferenceRequired(const SettingsStore& store);
bool NameRequired(const SettingsStore& store);

// "imprimir": on when missing; only exactly 1 prints.
bool PrintReceiptOnSave(const SettingsStore& store);

// "Tarifas": the law in force on each night only when exactly 1; the original table when
// missing or any other value, as for every register made before the setting existed.
RateRule RatesRule(const SettingsStore& store);

// The register the desktop program opens: the setting "Registro" with spaces trimmed, or the
// file "datos.nxd" in the current directory when it is empty.
QString RegisterLocation(const SettingsStore& store);
