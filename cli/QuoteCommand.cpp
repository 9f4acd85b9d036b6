/*
 * Prints a stay's nights, rate and amounts. With --batch the stays come from standard input
 * instead, so positional dates, --category and --persons are refused alongside it.
 */
#include "cli/BatchQuoteRun.h"
#include "cli/CommandInput.h"
#include "cli/Commands.h"
#include "cli/DesktopSettings.h"
#include "cli/StayCalculation.h"

#include <cstdio>

int RunQuoteCommand(const CommandInput& input) {
    if (input.IsSet("batch")) {
        if (input.IsSet("category") || input.IsSet("persons") || !input.Arguments().empty()) {
            return input.UsageError(
                "--batch lee las estancias de la entrada estándar y solo admite --rates");
        }
        return RunBatchQuote(ChosenRatesRule(input));
    }
    int status = kExitOk;
    if (const auto stay = QuoteCommandLineStay(input, {}, status)) {
        PrintText(stdout, QuoteFiguresText(*stay));
    }
    return status;
}
