#pragma once

#include <QString>

class SettingsStore;

// The text of the stored category ("Tipo Hotel", 0 when unset). A stored value outside the
// category table gives an empty text: the line stays on the printout, blank, rather than
// naming a category the establishment never chose.
QString StoredCategoryText(const SettingsStore& settings);

// The establishment's five lines as the settings hold them now: category, name, address,
// city and "NIF: " with the tax identifier. Unset texts leave their lines empty.
QString EstablishmentBlock(const SettingsStore& settings);
