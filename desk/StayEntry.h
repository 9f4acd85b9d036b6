#pragma once

#include "core/Categories.h"
#include "core/Dates.h"
#include "core/RateSchedule.h"
#include "core/StayValidation.h"
#include "core/TaxQuote.h"
#include "register/StayExemptions.h"
#include "register/StayRecord.h"
#include "settings/SaveRequirements.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

class SettingsStore;

// One stay as the clerk gives it, in the window's form or on the command line, before it is
// quoted: the guest, the paying persons, the dates and the exempt persons, charged for the
// establishment's category under a rule of rates.
struct StayDraft {
    QString reference{};
    QString name{};
    std::int32_t persons = 0; // who pay; the exempt are counted in `exemptions`
    CalendarDate arrival{};
    CalendarDate departure{};
    StayExemptions exemptions{};
    EstablishmentCategory category = -1; // none chosen
    RateRule rule = RateRule::OriginalTable;
};

// A stay that could be charged, with the rate of its arrival night (what is stored as its
// price, and the label the command line shows) and its figures.
struct QuotedStay {
    StayDraft draft;
    CategoryRate arrivalRate;
    TaxQuote quote;

    // The row stored for it.
    StayRecord Record() const;
};

// The figures of a stay, or the first check it fails. A stay with somebody exempt may have no
// paying persons.
std::variant<QuotedStay, StayInputError> QuoteStay(const StayDraft& draft);

// The first field the settings require that the stay leaves empty: the reference, then the
// name. None when it may be saved.
std::optional<MissingFieldRefusal> MissingRequiredField(const SettingsStore& settings,
                                                        const StayDraft& draft);
