#pragma once

#include "core/RateSchedule.h"

#include <cstddef>
#include <string>
#include <string_view>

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
    // The same, every line read field by field and quoted as the window quotes a stay: what
    // the usual line's own path must write byte for byte.
    static bool AppendGeneralQuoteLine(std::string_view line, long lineNumber, std::string& out,
                                       RateRule rule = RateRule::OriginalTable);

    // Room enough for the output of any line that WritePlainQuote answers.
    static constexpr std::size_t kPlainQuoteRoom = 128;

    // The usual line, four plain fields of a stay that can be charged, at the start of `text`:
    // its output line written at `out`, which has room for kPlainQuoteRoom bytes, exactly as
    // AppendQuoteLine writes it. Returns the end of what was written and sets `next` to the start
    // of the following line (past the "\n" or "\r\n"). Any other line (spaces or signs, a date
    // that does not exist, a refusal, more fields) gives nullptr and is left to AppendQuoteLine.
    static char* WritePlainQuote(std::string_view text, char* out, RateRule rule,
                                 const char*& next);
};
