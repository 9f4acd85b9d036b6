#include "cli/BatchQuote.h"
#include "cli/CliSupport.h"
#include "cli/CommandInput.h"
#include "cli/Commands.h"
#include "cli/StayCalculation.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>

namespace {

// Quotes whole lines, the first of them numbered `firstLine`, into `out`; false when one of them
// is malformed. The first line of the input may be the header, answered with the output's.
bool QuoteLines(std::string_view text, long firstLine, RateRule rule, std::string& out) {
    bool allWellFormed = true;
    long lineNumber = firstLine;
    const auto quoteLine = [&](std::string_view line) {
        if (lineNumber == 1 &&
            line.substr(0, BatchQuote::kInputHeader.size()) == BatchQuote::kInputHeader &&
            (line.size() == BatchQuote::kInputHeader.size() ||
             line.substr(BatchQuote::kInputHeader.size()) == "\r")) {
            out.append(BatchQuote::kOutputHeader);
            out.push_back('\n');
        } else {
            allWellFormed &= BatchQuote::AppendQuoteLine(line, lineNumber, out, rule);
        }
        ++lineNumber;
    };
    size_t newline;
    while ((newline = text.find('\n')) != std::string_view::npos) {
        quoteLine(text.substr(0, newline));
        text.remove_prefix(newline + 1);
    }
    if (!text.empty()) {
        quoteLine(text); // the last line, without its newline
    }
    return allWellFormed;
}

long CountLines(std::string_view text) {
    return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

int RunBatch(RateRule rule) {
    // The input is read in large blocks of whole lines; each block's two halves are quoted at
    // once, the second in a thread of its own, and written in order.
    constexpr size_t kBlock = 4 << 20;
    std::string input;
    std::string first;
    std::string second;
    long lineNumber = 1;
    bool allWellFormed = true;
    bool ended = false;
    while (!ended) {
        const size_t kept = input.size();
        input.resize(kept + kBlock);
        const size_t read = std::fread(input.data() + kept, 1, kBlock, stdin);
        input.resize(kept + read);
        ended = read == 0;
        // Whole lines only, but at the end whatever is left.
        const size_t lastNewline = input.rfind('\n');
        const size_t wholeLines =
            ended ? input.size() : (lastNewline == std::string::npos ? 0 : lastNewline + 1);
        const std::string_view block(input.data(), wholeLines);
        const size_t middle = block.find('\n', block.size() / 2);
        const std::string_view firstHalf =
            middle == std::string_view::npos ? block : block.substr(0, middle + 1);
        const std::string_view secondHalf = block.substr(firstHalf.size());
        first.clear();
        second.clear();
        bool secondWellFormed = true;
        std::thread secondQuoter;
        if (!secondHalf.empty()) {
            const long secondLine = lineNumber + CountLines(firstHalf);
            secondQuoter = std::thread([&, secondLine] {
                secondWellFormed = QuoteLines(secondHalf, secondLine, rule, second);
            });
        }
        allWellFormed &= QuoteLines(firstHalf, lineNumber, rule, first);
        if (secondQuoter.joinable()) {
            secondQuoter.join();
        }
        allWellFormed &= secondWellFormed;
        std::fwrite(first.data(), 1, first.size(), stdout);
        std::fwrite(second.data(), 1, second.size(), stdout);
        lineNumber += CountLines(block);
        input.erase(0, wholeLines);
    }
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
