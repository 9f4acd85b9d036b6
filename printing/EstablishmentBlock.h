#pragma once

#include "settings/Establishment.h"

#include <QString>

// The establishment's five lines: category, name, address, city and "NIF: " with the tax
// identifier. Empty texts leave their lines empty.
QString EstablishmentBlock(const Establishment& establishment);
