#pragma once

#include "core/Categories.h"
#include "core/RateSchedule.h"

#include <cstddef>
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

    // Room beyond the line's own length that the output of a plain line may take.
    static constexpr std::size_t kPlainLineRoom = 1024;

    // The output line of the usual input line, four plain fields of a stay that can be charged,
    // written at `out`, which has room for line.size() + kPlainLineRoom bytes; returns the end of
    // what was written. Any other line (extra spaces or signs, a date that does not exist, a
    // refusal) gives nullptr and is left to AppendQuoteLine; the text is then the same.
    static char* WritePlainQuoteLine(std::string_view line, char* out,
                                     RateRule rule = RateRule::OriginalTable);
};
