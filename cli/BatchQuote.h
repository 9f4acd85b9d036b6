#pragma once

#include "core/Categories.h"
#include "core/RateSchedule.h"

#include <optional>
#include <string>
#include <string_view>

// A category written as text, on the command line or in a batch line: an integer, in range or
// not; none for anything else.
std::optional<EstablishmentCategory> ReadCategory(std::string_view text);

// One line of `tasvel-cli quote --batch`: "category,persons,arrival,departure" in, the same four
// fields followed by "nights,bruto,iva,total,error" out.
class BatchQuote {
  public:
    static constexpr std::string_view kInputHeader = "category,persons,arrival,departure";
    static constexpr std::string_view kOutputHeader =
        "category,persons,arrival,departure,nights,bruto,iva,total,error";

    // Appends the output line (with its "\n") for input line number `lineNumber` to `out`,
    // the stay charged under `rule`. Returns false when the line is malformed (its error field
    // then says why).
    static bool AppendQuoteLine(std::string_view line, long lineNumber, std::string& out,
                                RateRule rule = RateRule::OriginalTable);
};
