#include "register/DisplayConversions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

QString DisplayDate(QStringView text) {
    const qsizetype size = text.size();
    QString out;
    out.reserve(10);
    out += text.last(std::min<qsizetype>(size, 2));
    out += u'/';
    if (size > 5) {
        out += text.sliced(5, std::min<qsizetype>(size - 5, 2));
    }
    out += u'/';
    out += text.first(std::min<qsizetype>(size, 4));
    return out;
}

QString DisplayAmount(QStringView text) {
    QString out = text.toString();
    const qsizetype point = out.indexOf(u'.');
    if (point >= 0 && out.size() - point == 2) {
        out += u'0';
    }
    out.replace(u'.', u',');
    return out;
}

QString DisplayGroupedAmount(QStringView text) {
    const qsizetype point = text.indexOf(u'.');
    QString out = DisplayAmount(text);
    // Right to left, so each insertion leaves the positions still to come in place.
    for (qsizetype k = 1; point > 0 && k <= (point - 1) / 3; ++k) {
        out.insert(point - 3 * k, u'.');
    }
    return out;
}

namespace {

// The register's text of a real is SQLite's "%!.15g", and SQLite writes it with a procedure of
// its own rather than the C library's: the number is scaled into [1, 10) in long double, a
// rounder of half the fifteenth digit is added, and the digits are peeled off one by one. The
// same steps in the same precision give the same digits, ties and near-ties included, where a
// correctly rounded conversion would differ in the last digit now and then.
constexpr int kSignificantDigits = 15;

// `value` (positive) scaled into [1, 10), with the power of ten it was scaled by.
long double Normalized(long double value, int& exponent) {
    long double scale = 1.0;
    while (value >= 1e100 * scale && exponent <= 350) {
        scale *= 1e100;
        exponent += 100;
    }
    while (value >= 1e10 * scale && exponent <= 350) {
        scale *= 1e10;
        exponent += 10;
    }
    while (value >= 10.0 * scale && exponent <= 350) {
        scale *= 10.0;
        ++exponent;
    }
    value /= scale;
    while (value < 1e-8) {
        value *= 1e8;
        exponent -= 8;
    }
    while (value < 1.0) {
        value *= 10.0;
        --exponent;
    }
    return value;
}

// The leading digit of `value` (in [0, 10)), leaving the rest shifted one place up. The digit is
// the value truncated, found by comparison: converting a long double to an integer costs more.
char NextDigit(long double& value) {
    int digit = 0;
    while (value >= digit + 1) {
        ++digit;
    }
    value = (value - digit) * 10.0;
    return static_cast<char>('0' + digit);
}

} // namespace

QString RealText(double value) {
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    // Sign, fifteen digits, point, the zeros before a small number's first digit, exponent.
    char text[40];
    char* out = text;
    if (value < 0.0) {
        *out++ = '-';
    }
    long double rest = std::fabs(value);
    int exponent = 0;
    if (rest > 0.0) {
        rest = Normalized(rest, exponent);
        if (exponent > 350) {
            return value < 0.0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
        }
    }
    // Half a unit of the last digit kept, as a double: 5e-05 scaled by 1e-10.
    rest += 5.0e-05 * 1.0e-10;
    if (rest >= 10.0) {
        rest *= 0.1;
        ++exponent;
    }
    const bool scientific = exponent < -4 || exponent > kSignificantDigits - 1;
    int decimals = scientific ? kSignificantDigits - 1 : kSignificantDigits - 1 - exponent;
    const int whole = scientific ? 0 : exponent;
    if (whole < 0) {
        *out++ = '0';
    } else {
        for (int digit = 0; digit <= whole; ++digit) {
            *out++ = NextDigit(rest);
        }
    }
    *out++ = '.';
    for (int zero = whole + 1; zero < 0; ++zero, --decimals) {
        *out++ = '0';
    }
    for (; decimals > 0; --decimals) {
        *out++ = NextDigit(rest);
    }
    // Trailing zeros go, but one digit stays after the point.
    while (out[-1] == '0') {
        --out;
    }
    if (out[-1] == '.') {
        *out++ = '0';
    }
    if (scientific) {
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        const int magnitude = std::abs(exponent);
        if (magnitude >= 100) {
            *out++ = static_cast<char>('0' + magnitude / 100);
        }
        *out++ = static_cast<char>('0' + magnitude / 10 % 10);
        *out++ = static_cast<char>('0' + magnitude % 10);
    }
    return QString::fromLatin1(text, out - text);
}
