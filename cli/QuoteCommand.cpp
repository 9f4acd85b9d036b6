#include "cli/BatchQuote.h"
#include "cli/CliSupport.h"
#include "cli/CommandInput.h"
#include "cli/Commands.h"
#include "cli/StayCalculation.h"

#include <cstdio>
#include <string>

namespace {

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

} // namespace

int RunQuoteCommand(const CommandInput& input) {
    if (input.IsSet("batch")) {
        if (input.IsSet("category") || input.IsSet("persons") || !input.Arguments().empty()) {
            return input.UsageError(
                "--batch lee las estancias de la entrada estándar y solo admite --rates");
        }
        return RunBatch(ChosenRatesRule(input));
    }
    int status = kExitOk;
    if (const auto stay = CalculateStay(input, status)) {
        PrintText(stdout, QuoteFiguresText(stay->quote, stay->rateLabel));
    }
    return status;
}
