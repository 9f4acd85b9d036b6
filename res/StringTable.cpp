/*
 * Maps fixed resource ids to UTF-8 texts kept in a constant table sorted by id, and finds them by
 * binary search. The views point at string literals, so a returned text stays valid for the whole
 * run. Ids that are not in the table, such as 130, give an empty view.
 */
#include "res/StringTable.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

struct Entry {
    int id;
    std::string_view text;
};

// Sorted by id.
constexpr std::array kStringTable{
    Entry{102, "Hotel 5* Gran Lujo"},
    Entry{103, "Hotel 5*"},
    Entry{104, "Hotel 4* superior"},
    Entry{105, "Hotel 4*"},
    Entry{106, "Hotel 3* superior"},
    Entry{107, "Hotel 3*"},
    Entry{108, "Hotel 2*"},
    Entry{109, "Hotel 1*"},
    Entry{110, "Apartamentos 4 llaves superior"},
    Entry{111, "Apartamentos 4 llaves"},
    Entry{112, "Apartamentos 3 llaves superior"},
    Entry{113, "Apartamentos 3 llaves"},
    Entry{114, "Apartamentos 2 llaves"},
    Entry{115, "Apartamentos 1 llave"},
    Entry{116, "vivienda turística"},
    Entry{117, "Hotel rural, agroturismo, hospederia."},
    Entry{118, "Hostal, pensión, posada, campamento, camping."},
    Entry{119, "Albergue, refugio."},
    Entry{120, "Embarcación de crucero turístico"},
    Entry{121, "Error en las fechas. Por favor seleccionar fechas correctas."},
    Entry{122, "Error en las fechas"},
    Entry{123, "Fecha llegada tiene que ser mínimo 01/07/2016. "},
    Entry{124, "Error en las fechas. El rango no puede ser mayor de 180 días."},
    Entry{125, "Error numero de personas"},
    Entry{126, "Ingresar número de personas. No puede estar en blanco."},
    Entry{127, "Número de personas máximo 999."},
    Entry{128, "Seleccionar establecimiento"},
    Entry{129, "Seleccionar establecimiento."},
    Entry{131, "El campo obligatorio \"Referencia\" está vacío. Para guardar registros sin "
               "referencia cambiar Ajustes."},
    Entry{132, "El campo obligatorio \"Nombre\" está vacío. Para guardar registros sin nombre "
               "cambiar Ajustes."},
    Entry{133, "Referencia requerida"},
    Entry{134, "Nombre requerido"},
};

// Sorting is checked when compiling, so an entry added out of order stops the build instead of
// making lookups miss.
static_assert(std::is_sorted(kStringTable.begin(), kStringTable.end(),
                             [](const Entry& a, const Entry& b) { return a.id < b.id; }));

} // namespace

std::string_view LoadResourceString(int id) {
    auto it = std::lower_bound(std::begin(kStringTable), std::end(kStringTable), id,
                               [](const Entry& e, int wanted) { return e.id < wanted; });
    // lower_bound gives the first entry whose id is not below the one wanted: 130 lands on 131,
    // which differs, and 135 lands past the end, so both return empty.
    if (it == std::end(kStringTable) || it->id != id) {
        return {};
    }
    return it->text;
}
