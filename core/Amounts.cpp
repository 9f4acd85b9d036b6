#include "core/Amounts.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

// The cents of |value|, correctly rounded (halfway: to the even cent, as "%.2f" does), for
// values small enough to be counted in an integer; none for others (huge values, NaN), left to
// the exact conversion. The value a hundred times over is rounded once in double; fma gives
// that rounding's error exactly, so a value near halfway between two cents is told exactly.
std::optional<std::int64_t> CentsOfMagnitude(double value) {
    constexpr double kLargest = 1e11; // cents: the fraction of the scaled value is then exact
    const double magnitude = std::fabs(value);
    const double scaled = magnitude * 100.0;
    if (!(scaled < kLargest)) {
        return std::nullopt;
    }
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole; // exact
    const auto cents = static_cast<std::int64_t>(whole);
    if (std::fabs(fraction - 0.5) > 1e-3) {
        return cents + (fraction > 0.5 ? 1 : 0);
    }
    // The sign of the sum of two doubles is the sign of their exact sum.
    const double error = std::fma(magnitude, 100.0, -scaled);
    const double aboveHalf = (fraction - 0.5) + error;
    if (aboveHalf != 0) {
        return cents + (aboveHalf > 0 ? 1 : 0);
    }
    return cents + (cents % 2 == 0 ? 0 : 1);
}

// "-12.34" from 1234 cents of a negative value; one that rounds to zero cents keeps its sign
// ("-0.00"), as "%.2f" writes it.
char* WriteCents(char* out, std::int64_t cents, bool negative, char decimalSeparator) {
    if (negative) {
        *out++ = '-';
    }
    const auto magnitude = static_cast<std::uint64_t>(cents);
    const auto hundredths = static_cast<unsigned>(magnitude % 100);
    out = std::to_chars(out, out + 20, magnitude / 100).ptr;
    *out++ = decimalSeparator;
    *out++ = static_cast<char>('0' + hundredths / 10);
    *out++ = static_cast<char>('0' + hundredths % 10);
    return out;
}

} // namespace

char* WriteAmount(char* out, double value, char decimalSeparator) {
    if (const std::optional<std::int64_t> cents = CentsOfMagnitude(value)) {
        return WriteCents(out, *cents, std::signbit(value), decimalSeparator);
    }
    const auto result =
        std::to_chars(out, out + kAmountTextMax, value, std::chars_format::fixed, 2);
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
