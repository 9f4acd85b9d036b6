/*
 * Turns a clerk's draft into a quoted stay and its stored row: it looks up the rate of the arrival
 * night's period, checks the input, and computes the tax only after the check passes.
 */
#include "desk/StayEntry.h"

StayRecord QuotedStay::Record() const {
    StayRecord record = NewStayRecord(draft.reference, draft.name, draft.arrival, draft.departure,
                                      draft.persons, arrivalRate.rate, quote);
    // Set after NewStayRecord, which is given no exemptions.
    record.exemptions = draft.exemptions;
    return record;
}

std::variant<QuotedStay, StayInputError> QuoteStay(const StayDraft& draft) {
    // Under the law a stay is priced at the rate of its arrival night's period; no category,
    // no rate.
    const std::optional<CategoryRate> rate = RateOn(draft.rule, draft.category, draft.arrival);
    // With no rate, zero goes to the check, which accepts only a rate above zero, so *rate below
    // is reached only when a rate was found.
    const float nightlyRate = rate ? rate->rate : 0.0f;
    if (const auto refusal = ValidateStayInput(nightlyRate, draft.persons, draft.arrival,
                                               draft.departure, draft.exemptions.Persons() > 0)) {
        return *refusal;
    }
    return QuotedStay{draft, *rate,
                      ComputeTaxQuoteUnder(draft.rule, draft.arrival, draft.departure,
                                           draft.category, draft.persons)};
}

std::optional<MissingFieldRefusal> MissingRequiredField(const SettingsStore& settings,
                                                        const StayDraft& draft) {
    return CheckSaveRequirements(settings, draft.reference, draft.name);
}
