#pragma once

#include "core/Categories.h"
#include "core/RateSchedule.h"

class CommandInput;
class SettingsStore;

// What the commands take from the desktop program's settings when the command line does not
// say it.

// The settings of the desktop program, which the commands share.
SettingsStore DesktopSettings();

// The category given with --category, else the one stored by the desktop program (-1, no
// category, when none is stored).
EstablishmentCategory ChosenCategory(const CommandInput& input);

// The rates given with --rates ("original" or "vigentes"), else the rule stored by the desktop
// program ("Tarifas").
RateRule ChosenRatesRule(const CommandInput& input);
