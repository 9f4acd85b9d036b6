#include "cli/StayCalculation.h"

#include "cli/CliSupport.h"
#include "cli/CommandInput.h"
#include "cli/Commands.h"
#include "core/Categories.h"
#include "core/StayValidation.h"
#include "res/StringTable.h"

std::optional<CalculatedStay> CalculateStay(const CommandInput& input, int& status,
                                            bool someoneExempt) {
    const std::vector<std::string>& dates = input.Arguments();
    if (dates.size() != 2) {
        status = input.UsageError("hacen falta dos fechas, LLEGADA y SALIDA");
        return std::nullopt;
    }
    const auto arrival = ReadCommandLineDate(dates[0]);
    const auto departure = ReadCommandLineDate(dates[1]);
    if (!arrival || !departure) {
        status = input.UsageError("fecha no válida: " + (arrival ? dates[1] : dates[0]));
        return std::nullopt;
    }
    const EstablishmentCategory category = ChosenCategory(input);
    const RateRule rule = ChosenRatesRule(input);
    const auto rate = RateOn(rule, category, *arrival);
    const float nightlyRate = rate ? rate->rate : 0.0f;
    const std::int32_t persons = ReadPersons(input.Value("persons").value_or(""));
    if (const auto refusal =
            ValidateStayInput(nightlyRate, persons, *arrival, *departure, someoneExempt)) {
        status = PrintRefusal(RefusalFor(*refusal).textId);
        return std::nullopt;
    }
    status = kExitOk;
    return CalculatedStay{
        *arrival,    *departure,
        persons,     nightlyRate,
        rate->label, ComputeTaxQuoteUnder(rule, *arrival, *departure, category, persons)};
}

int PrintRefusal(int textId) {
    PrintText(stderr, std::string(LoadResourceString(textId)) + "\n");
    return kExitFailed;
}
