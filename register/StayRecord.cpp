/*
 * Builds the StayRecord the entry form saves, copying the typed values and taking bruto, iva and
 * total from the quote.
 */
#include "register/StayRecord.h"

StayRecord NewStayRecord(const QString& ref, const QString& nombre, CalendarDate llegada,
                         CalendarDate salida, std::int32_t pax, float precio,
                         const TaxQuote& quote) {
    // The id stays 0 and exemptions stay empty until set elsewhere.
    StayRecord stay;
    stay.ref = ref;
    stay.nombre = nombre;
    stay.llegada = llegada;
    stay.salida = salida;
    stay.pax = pax;
    stay.precio = precio;
    stay.bruto = quote.bruto;
    stay.iva = quote.iva;
    stay.total = quote.total;
    return stay;
}
