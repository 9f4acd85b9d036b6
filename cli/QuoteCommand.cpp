#include "cli/BatchQuote.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/StayCalculation.h"

#include <cstdio>
#include <string>

namespace {

constexpr std::string_view kQuoteUsage =
    "Uso: tasvel-cli quote [--category N] [--rates original|vigentes] [--persons P]\n"
    "                      LLEGADA SALIDA\n"
    "     tasvel-cli quote --batch [--rates original|vigentes] < estancias.csv\n"
    "\n"
    "Calcula el impuesto del turismo sostenible de una estancia. Las fechas se escriben\n"
    "AAAA-MM-DD o DD/MM/AAAA. Sin --category se usa la categoría guardada en Ajustes.\n"
    "\n"
    "  --rates original  la tabla original (1 de julio de 2016) para todas las fechas\n"
    "  --rates vigentes  cada noche con las tarifas de la ley vigente en su fecha (desde el\n"
    "                    1 de enero de 2018, el doble y un 25% en temporada baja)\n"
    "  Sin --rates se usa lo elegido en Ajustes; \"Tarifa\" es la de la noche de llegada.\n"
    "\n"
    "Con --batch lee líneas \"categoría,personas,llegada,salida\" (fechas AAAA-MM-DD) de la\n"
    "entrada estándar y escribe por cada una\n"
    "\"category,persons,arrival,departure,nights,bruto,iva,total,error\".\n";

int QuoteUsageError(const std::string& message) {
    return UsageError("quote", message, kQuoteUsage);
}

int RunBatch(RateRule rule) {
    std::string out;
    out.reserve(1 << 20);
    std::string pending;
    std::vector<char> chunk(1 << 20);
    long lineNumber = 0;
    bool allWellFormed = true;

    const auto flushIfLarge = [&out] {
        if (out.size() >= (1 << 20)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    };
    const auto quoteLine = [&](std::string_view line) {
        ++lineNumber;
        if (lineNumber == 1 &&
            line.substr(0, BatchQuote::kInputHeader.size()) == BatchQuote::kInputHeader &&
            (line.size() == BatchQuote::kInputHeader.size() ||
             line.substr(BatchQuote::kInputHeader.size()) == "\r")) {
            out.append(BatchQuote::kOutputHeader);
            out.push_back('\n');
            return;
        }
        allWellFormed &= BatchQuote::AppendQuoteLine(line, lineNumber, out, rule);
        flushIfLarge();
    };

    size_t read = 0;
    while ((read = std::fread(chunk.data(), 1, chunk.size(), stdin)) > 0) {
        std::string_view data(chunk.data(), read);
        if (!pending.empty()) {
            const size_t newline = data.find('\n');
            if (newline == std::string_view::npos) {
                pending.append(data);
                continue;
            }
            pending.append(data.substr(0, newline));
            quoteLine(pending);
            pending.clear();
            data.remove_prefix(newline + 1);
        }
        size_t newline;
        while ((newline = data.find('\n')) != std::string_view::npos) {
            quoteLine(data.substr(0, newline));
            data.remove_prefix(newline + 1);
        }
        pending.assign(data);
    }
    if (!pending.empty()) {
        quoteLine(pending);
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    return allWellFormed ? kExitOk : kExitFailed;
}

int RunSingleQuote(const std::optional<std::string>& categoryOption,
                   const std::optional<std::string>& ratesOption,
                   const std::optional<std::string>& personsOption,
                   const std::vector<std::string>& dates) {
    int status = kExitOk;
    const auto stay =
        CalculateStay(categoryOption, ratesOption, personsOption, dates, QuoteUsageError, status);
    if (stay) {
        PrintText(stdout, QuoteFiguresText(stay->quote, stay->rateLabel));
    }
    return status;
}

} // namespace

int RunQuoteCommand(CliArguments& arguments) {
    if (AnswerHelp(arguments, kQuoteUsage)) {
        return kExitOk;
    }
    const bool batch = arguments.TakeFlag("--batch");
    const auto category = arguments.TakeOption("--category");
    const auto persons = arguments.TakeOption("--persons");
    const auto rates = arguments.TakeOption("--rates");
    const std::vector<std::string> positionals = arguments.TakePositionals();
    if (arguments.HasError()) {
        return QuoteUsageError(arguments.Error());
    }
    if (batch) {
        if (category || persons || !positionals.empty()) {
            return QuoteUsageError(
                "--batch lee las estancias de la entrada estándar y solo admite --rates");
        }
        std::string error;
        const auto rule = ChosenRatesRule(rates, error);
        if (!rule) {
            return QuoteUsageError(error);
        }
        return RunBatch(*rule);
    }
    return RunSingleQuote(category, rates, persons, positionals);
}
