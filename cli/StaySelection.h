#pragma once

#include "cli/CliArguments.h"
#include "core/Dates.h"
#include "register/StayRegister.h"

#include <QString>

#include <optional>

// The stays a command works on, chosen as the summary's "Filtrar" chooses them: arrival dates
// from --from to --to, both included, and guest names containing --name. A bound left out is
// open (0000-01-01, 9999-12-31). With no option at all every stay counts, as when the summary
// opens.
struct StaySelection {
    static constexpr CalendarDate kOpenFrom = MakeDate(0, 1, 1);
    static constexpr CalendarDate kOpenTo = MakeDate(9999, 12, 31);

    std::optional<CalendarDate> from;
    std::optional<CalendarDate> to;
    QString name;

    // Takes --from, --to and --name; on a malformed value sets the error of `arguments`.
    static StaySelection Take(CliArguments& arguments);

    bool IsFiltered() const { return from || to || !name.isEmpty(); }
    CalendarDate From() const { return from.value_or(kOpenFrom); }
    CalendarDate To() const { return to.value_or(kOpenTo); }

    // Every stay, or when filtered the arrivals from From() to To() with the name.
    StayFilter Filter() const;
};

// The options of a selection, for the usage texts.
inline constexpr const char* kSelectionHelp =
    "  --from FECHA   llegadas desde esa fecha (incluida); sin ella, desde 0000-01-01\n"
    "  --to FECHA     llegadas hasta esa fecha (incluida); sin ella, hasta 9999-12-31\n"
    "  --name TEXTO   nombres que contienen TEXTO (sin distinguir mayúsculas ASCII;\n"
    "                 \"%\" y \"_\" son comodines, como en Resumen)\n"
    "  Las fechas se escriben AAAA-MM-DD o DD/MM/AAAA. Con alguna de estas opciones solo\n"
    "  cuentan las estancias cuya llegada es una fecha de ese intervalo.\n";
