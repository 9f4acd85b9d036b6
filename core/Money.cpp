#include "core/Money.h"

#include <charconv>
#include <cmath>

namespace {

// The cents of |value|, correctly rounded (halfway: to the even cent, as "%.2f" does), for
// values small enough to be counted quickly; none for larger ones, left to the exact
// conversion. The value a hundred times over is rounded once in double; fma gives that
// rounding's error exactly, so a value near halfway between two cents is told exactly.
std::optional<std::int64_t> QuickCentsOfMagnitude(double value) {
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

// The same for a finite value below Money::kLargestStored, through the exact conversion of
// the C++ library: its digits with two decimals, read back without the point.
std::int64_t ExactCentsOfMagnitude(double value) {
    char text[32];
    const auto written =
        std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed, 2);
    std::int64_t cents = 0;
    for (const char* p = text; p != written.ptr; ++p) {
        if (*p != '.') {
            cents = cents * 10 + (*p - '0');
        }
    }
    return cents;
}

} // namespace

std::optional<Money> Money::FromStored(double stored) {
    if (!std::isfinite(stored) || std::fabs(stored) >= kLargestStored) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> quick = QuickCentsOfMagnitude(stored);
    const std::int64_t cents = quick ? *quick : ExactCentsOfMagnitude(stored);
    return Money::FromCents(std::signbit(stored) ? -cents : cents);
}

char* Money::Write(char* out, char decimalSeparator) const {
    if (cents_ < 0) {
        *out++ = '-';
    }
    const std::uint64_t magnitude =
        cents_ < 0 ? 0 - static_cast<std::uint64_t>(cents_) : static_cast<std::uint64_t>(cents_);
    const auto hundredths = static_cast<unsigned>(magnitude % 100);
    out = std::to_chars(out, out + 20, magnitude / 100).ptr;
    *out++ = decimalSeparator;
    *out++ = static_cast<char>('0' + hundredths / 10);
    *out++ = static_cast<char>('0' + hundredths % 10);
    return out;
}

void Money::AppendTo(std::string& out, char decimalSeparator) const {
    char text[kTextMax];
    out.append(text, Write(text, decimalSeparator));
}

std::string Money::Text(char decimalSeparator) const {
    std::string text;
    AppendTo(text, decimalSeparator);
    return text;
}
