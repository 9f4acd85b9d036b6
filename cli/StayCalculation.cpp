/*
 * Turns the command-line dates and options into a quoted stay, and formats its figures. Every
 * failure path leaves a status for the caller to return: a usage error for missing or bad dates,
 * or the string table's refusal when QuoteStay rejects the draft.
 */
#include "cli/StayCalculation.h"

#include "cli/CommandInput.h"
#include "cli/CommandLineValues.h"
#include "cli/Commands.h"
#include "cli/DesktopSettings.h"
#include "res/StringTable.h"

#include <variant>

std::optional<QuotedStay> QuoteCommandLineStay(const CommandInput& input, StayDraft draft,
                                               int& status) {
    const std::vector<std::string>& dates = input.Arguments();
    if (dates.size() != 2) {
        status = input.UsageError("hacen falta dos fechas, LLEGADA y SALIDA");
        return std::nullopt;
    }
    const auto arrival = ReadCommandLineDate(dates[0]);
    const auto departure = ReadCommandLineDate(dates[1]);
    if (!arrival || !departure) {
        // When both dates fail, arrival is empty, so dates[0] is the one named.
        status = input.UsageError("fecha no válida: " + (arrival ? dates[1] : dates[0]));
        return std::nullopt;
    }
    draft.arrival = *arrival;
    draft.departure = *departure;
    // The category and rates rule come from the options, or from the desktop settings when an
    // option is absent.
    draft.category = ChosenCategory(input);
    draft.rule = ChosenRatesRule(input);
    draft.persons = ReadPersons(input.Value("persons").value_or(""));
    std::variant<QuotedStay, StayInputError> quoted = QuoteStay(draft);
    if (const auto* refusal = std::get_if<StayInputError>(&quoted)) {
        status = PrintRefusal(RefusalFor(*refusal).textId);
        return std::nullopt;
    }
    status = kExitOk;
    // std::get on the moved variant moves the stay out instead of copying it.
    return std::get<QuotedStay>(std::move(quoted));
}

std::string QuoteFiguresText(const QuotedStay& stay) {
    const TaxQuote& quote = stay.quote;
    std::string out = "Noches: " + std::to_string(quote.nights) + "\n";
    out += "Tarifa: " + std::string(stay.arrivalRate.label) + "\n";
    out += "Bruto: " + quote.bruto.Text(',') + " €\n";
    out += "IVA: " + quote.iva.Text(',') + " €\n";
    out += "Total: " + quote.total.Text(',') + " €\n";
    return out;
}

int PrintRefusal(int textId) {
    PrintText(stderr, std::string(LoadResourceString(textId)) + "\n");
    return kExitFailed;
}
