/*
 * Supplies what commands fall back on when an option is missing. Each call builds a new store
 * under the program's name, and the category and rates rule take the command-line option first.
 */
#include "cli/DesktopSettings.h"

#include "cli/CommandInput.h"
#include "cli/CommandLineValues.h"
#include "core/ProgramIdentity.h"
#include "settings/SettingsReaders.h"
#include "settings/SettingsStore.h"

SettingsStore DesktopSettings() {
    return SettingsStore(QString::fromLatin1(ProgramIdentity::kProgram));
}

EstablishmentCategory ChosenCategory(const CommandInput& input) {
    const std::optional<std::string> option = input.Value("category");
    if (!option) {
        return DesktopSettings().GetProfileInt(SettingsKey::TipoHotel, -1);
    }
    // A --category value that ReadCategory cannot read gives -1, the same as no category, rather
    // than the stored one.
    return ReadCategory(*option).value_or(-1);
}

RateRule ChosenRatesRule(const CommandInput& input) {
    const std::optional<std::string> option = input.Value("rates");
    if (!option) {
        return RatesRule(DesktopSettings());
    }
    return *option == "vigentes" ? RateRule::InForceEachNight : RateRule::OriginalTable;
}
