#pragma once

#include "core/Dates.h"
#include "core/Money.h"
#include "core/TaxQuote.h"
#include "register/StayExemptions.h"

#include <QString>

#include <cstdint>

// One row of table `base`: one guest stay.
struct StayRecord {
    std::int64_t id = 0; // given by the register when the stay is first saved
    QString ref;
    QString nombre;
    CalendarDate llegada{};
    CalendarDate salida{};
    std::int32_t pax = 0;
    // The nightly rate per person: the float the tax is computed with, stored as it is.
    float precio = 0.0f;
    Money bruto{};
    Money iva{};
    Money total{};
    // Kept beside the row, in a table of their own; none for most stays.
    StayExemptions exemptions{};
};

// The stay the entry form and `save` store: the typed reference and name, the dates and persons
// of the stay, the rate in force and the calculated figures.
StayRecord NewStayRecord(const QString& ref, const QString& nombre, CalendarDate llegada,
                         CalendarDate salida, std::int32_t pax, float precio,
                         const TaxQuote& quote);
