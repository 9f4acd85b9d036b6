#pragma once

#include "cli/CliArguments.h"
#include "core/Dates.h"
#include "register/RegisterStatements.h"
#include "register/Statement.h"

#include <QString>

#include <optional>

class RegisterDatabase;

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

    // The quicker way to the selected range (ChooseRangeAccess); a read of the whole table when
    // nothing is filtered.
    RangeAccess Access(RegisterDatabase& db) const;

    // SelectAllStays, or SelectStaysBetween when filtered, reaching the range by `access`:
    // through the arrival index the rows come in arrival order.
    Statement Stays(RangeAccess access) const;
    // SelectTotals, or SelectTotalsBetween when filtered.
    Statement Totals(RangeAccess access) const;
};

// The options of a selection, for the usage texts.
inline constexpr const char* kSelectionHelp =
    "  --from FECHA   llegadas desde esa fecha (incluida); sin ella, desde 0000-01-01\n"
    "  --to FECHA     llegadas hasta esa fecha (incluida); sin ella, hasta 9999-12-31\n"
    "  --name TEXTO   nombres que contienen TEXTO (sin distinguir mayúsculas ASCII;\n"
    "                 \"%\" y \"_\" son comodines, como en Resumen)\n"
    "  Las fechas se escriben AAAA-MM-DD o DD/MM/AAAA. Con alguna de estas opciones solo\n"
    "  cuentan las estancias cuya llegada es una fecha de ese intervalo.\n";
