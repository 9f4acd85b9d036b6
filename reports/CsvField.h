#pragma once

#include <string>
#include <string_view>

// The first characters that make a spreadsheet run a cell as a formula; all ASCII, so the same
// bytes in UTF-8.
inline constexpr std::string_view kFormulaStarts = "=+-@\t\r";

// Whether a spreadsheet would run the UTF-8 text `field` as a formula.
inline bool StartsLikeFormula(std::string_view field) {
    return !field.empty() && kFormulaStarts.find(field.front()) != std::string_view::npos;
}

// Whether `field` goes between double quotes: it holds the separator, a quote or a line break.
bool CsvFieldNeedsQuotes(std::string_view field, char separator);

// Appends one CSV field to `out`, between double quotes (each quote doubled) when it holds the
// separator, a quote or a line break, as RFC 4180 has it.
void AppendCsvField(std::string& out, std::string_view field, char separator);
