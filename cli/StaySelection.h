#pragma once

#include "core/Dates.h"
#include "register/StayRegister.h"

#include <QString>

#include <optional>

class CommandInput;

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

    // The selection given with --from, --to and --name, which their checks have read.
    static StaySelection Of(const CommandInput& input);

    bool IsFiltered() const { return from || to || !name.isEmpty(); }
    CalendarDate From() const { return from.value_or(kOpenFrom); }
    CalendarDate To() const { return to.value_or(kOpenTo); }

    // Every stay, or when filtered the arrivals from From() to To() with the name.
    StayFilter Filter() const;
};
