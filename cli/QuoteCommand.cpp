#include "cli/BatchQuote.h"
#include "cli/Commands.h"

#include "core/Amounts.h"
#include "core/Categories.h"
#include "core/StayValidation.h"
#include "core/TaxQuote.h"
#include "res/StringTable.h"
#include "settings/SettingsStore.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace {

constexpr std::string_view kQuoteUsage =
    "Uso: tasvel-cli quote [--category N] [--persons P] LLEGADA SALIDA\n"
    "     tasvel-cli quote --batch < estancias.csv\n"
    "\n"
    "Calcula el impuesto del turismo sostenible de una estancia. Las fechas se escriben\n"
    "AAAA-MM-DD o DD/MM/AAAA. Sin --category se usa la categoría guardada en Ajustes.\n"
    "\n"
    "Con --batch lee líneas \"categoría,personas,llegada,salida\" (fechas AAAA-MM-DD) de la\n"
    "entrada estándar y escribe por cada una\n"
    "\"category,persons,arrival,departure,nights,bruto,iva,total,error\".\n";

std::optional<CalendarDate> ReadCommandLineDate(const std::string& text) {
    if (auto date = ParseIsoDate(text)) {
        return date;
    }
    return ParseDisplayDate(text);
}

int UsageError(const std::string& message) {
    PrintText(stderr, "tasvel-cli quote: " + message + "\n\n");
    PrintText(stderr, kQuoteUsage);
    return kExitUsage;
}

// The category given on the command line, else the one stored by the desktop program.
std::optional<EstablishmentCategory> ChosenCategory(const std::optional<std::string>& option,
                                                    std::string& error) {
    if (!option) {
        return SettingsStore(QStringLiteral("tasvel")).GetProfileInt(SettingsKey::TipoHotel, -1);
    }
    EstablishmentCategory category = 0;
    const char* end = option->data() + option->size();
    const auto [ptr, ec] = std::from_chars(option->data(), end, category);
    if (option->empty() || ec != std::errc{} || ptr != end) {
        error = "la categoría debe ser un número entero de 0 a 18: " + *option;
        return std::nullopt;
    }
    return category;
}

int RunBatch() {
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
        allWellFormed &= BatchQuote::AppendQuoteLine(line, lineNumber, out);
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
                   const std::optional<std::string>& personsOption,
                   const std::vector<std::string>& dates) {
    if (dates.size() != 2) {
        return UsageError("hacen falta dos fechas, LLEGADA y SALIDA");
    }
    const auto arrival = ReadCommandLineDate(dates[0]);
    const auto departure = ReadCommandLineDate(dates[1]);
    if (!arrival || !departure) {
        return UsageError("fecha no válida: " + (arrival ? dates[1] : dates[0]));
    }
    std::string error;
    const auto category = ChosenCategory(categoryOption, error);
    if (!category) {
        return UsageError(error);
    }

    const auto rate = RateForCategory(*category);
    const float nightlyRate = rate ? rate->rate : 0.0f;
    const std::int32_t persons = ReadPersons(personsOption.value_or(""));
    if (const auto refusal = ValidateStayInput(nightlyRate, persons, *arrival, *departure)) {
        PrintText(stderr, std::string(LoadResourceString(RefusalFor(*refusal).textId)) + "\n");
        return kExitFailed;
    }
    const TaxQuote quote = ComputeTaxQuote(*arrival, *departure, nightlyRate, persons);
    std::string out = "Noches: " + std::to_string(quote.nights) + "\n";
    out += "Tarifa: " + std::string(rate->label) + "\n";
    out += "Bruto: " + FormatAmount(quote.bruto, ',') + " €\n";
    out += "IVA: " + FormatAmount(quote.iva, ',') + " €\n";
    out += "Total: " + FormatAmount(quote.total, ',') + " €\n";
    PrintText(stdout, out);
    return kExitOk;
}

} // namespace

int RunQuoteCommand(CliArguments& arguments) {
    if (arguments.TakeFlag("--help") || arguments.TakeFlag("-h")) {
        PrintText(stdout, kQuoteUsage);
        return kExitOk;
    }
    const bool batch = arguments.TakeFlag("--batch");
    const auto category = arguments.TakeOption("--category");
    const auto persons = arguments.TakeOption("--persons");
    const std::vector<std::string> positionals = arguments.TakePositionals();
    if (arguments.HasError()) {
        return UsageError(arguments.Error());
    }
    if (batch) {
        if (category || persons || !positionals.empty()) {
            return UsageError("--batch lee todo de la entrada estándar y no admite más argumentos");
        }
        return RunBatch();
    }
    return RunSingleQuote(category, persons, positionals);
}
