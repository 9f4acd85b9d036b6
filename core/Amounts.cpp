/*
 * Writes an amount as fixed two-decimal text with the given separator. Values that
 * Money::FromStored accepts go through Money, and any others go through std::to_chars.
 * AppendAmount and FormatAmount wrap WriteAmount with a stack buffer of kAmountTextMax characters.
 */
#include "core/Amounts.h"

#include "core/Money.h"

#include <charconv>
#include <cmath>
#include <optional>

char* WriteAmount(char* out, double value, char decimalSeparator) {
    if (const std::optional<Money> amount = Money::FromStored(value)) {
        // A value that rounds to zero cents keeps its sign ("-0.00"), as "%.2f" writes it.
        if (amount->Cents() == 0 && std::signbit(value)) {
            *out++ = '-';
        }
        return amount->Write(out, decimalSeparator);
    }
    const auto result =
        std::to_chars(out, out + kAmountTextMax, value, std::chars_format::fixed, 2);
    // to_chars always writes '.' whatever the locale, so the point is swapped for the separator
    // here.
    for (char* p = out; p != result.ptr; ++p) {
        if (*p == '.') {
            *p = decimalSeparator;
        }
    }
    return result.ptr;
}

void AppendAmount(std::string& out, double value, char decimalSeparator) {
    char text[kAmountTextMax];
    out.append(text, WriteAmount(text, value, decimalSeparator));
}

std::string FormatAmount(double value, char decimalSeparator) {
    std::string text;
    AppendAmount(text, value, decimalSeparator);
    return text;
}
