/*
 * Gives the fuzz targets one way to fail and shared ways to build and show input. A failed
 * FUZZ_CHECK ends in FuzzFailed, which prints the condition and a detail built with the Show
 * overloads and then aborts, so libFuzzer keeps the input. ConsumeText turns provider bytes into a
 * QString in one of four readings. WithoutUnpairedSurrogates gives the form of such text that an
 * encoding can actually carry.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Callers pass bytes with two digits and UTF-16 units with four, so the result is at most seven
// characters plus the NUL, which fits the buffer.
void AppendEscaped(std::string& out, unsigned value, int digits, char kind) {
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "\\%c%0*X", kind, digits, value);
    out += buffer;
}

// Characters that each take a different road through the register's codec.
constexpr char16_t kPalette[] = {
    u'a',   u'Z',   u'0',   u' ',   u'\'',  u'"',   u'%',   u'_',   u'\\',  u'\0',
    u'\t',  u'\r',  u'\n',  0x0080, 0x0081, 0x009D, 0x00A0, 0x00C3, 0x00C2, 0x00E2,
    0x00F0, 0x00B1, 0x00A9, 0x00BF, 0x00F1, 0x00D1, 0x00FF, 0x20AC, 0x0152, 0x2122,
    0x201A, 0x0141, 0x015A, 0x03B5, 0x738B, 0xFEFF, 0xFFFD, 0xFFFF, 0xD800, 0xDC00,
};

} // namespace

// The stream is flushed before abort because std::abort runs no exit handlers.
void FuzzFailed(const char* file, int line, const char* condition, const std::string& detail) {
    std::fprintf(stderr, "\n%s:%d: property failed: %s\n  %s\n", file, line, condition,
                 detail.c_str());
    std::fflush(stderr);
    std::abort();
}

std::string Show(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Backslash and quote are escaped too, so the report's own quotes and escapes stay
        // unambiguous; for example, a quote byte shows as \x22.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"') {
            out.push_back(c);
        } else {
            AppendEscaped(out, byte, 2, 'x');
        }
    }
    return out + "\"";
}

std::string Show(const QByteArray& bytes) {
    return Show(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::string Show(const QString& text) {
    std::string out = "u\"";
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit >= 0x20 && unit < 0x7F && unit != u'\\' && unit != u'"') {
            out.push_back(static_cast<char>(unit));
        } else {
            AppendEscaped(out, unit, 4, 'u');
        }
    }
    return out + "\"";
}

QString ConsumeText(FuzzedDataProvider& data, std::size_t maxBytes) {
    const auto reading = data.ConsumeIntegralInRange<int>(0, 3);
    const std::string bytes = data.ConsumeRandomLengthString(maxBytes);
    const auto size = static_cast<qsizetype>(bytes.size());
    switch (reading) {
    case 0:
        return QString::fromLatin1(bytes.data(), size);
    case 1:
        return QString::fromUtf8(bytes.data(), size);
    case 2: {
        QString text;
        // A trailing odd byte is dropped; units are little-endian, so bytes 00 D8 give the lone
        // surrogate U+D800.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            text += QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                static_cast<unsigned char>(bytes[i + 1]) << 8));
        }
        return text;
    }
    default: {
        QString text;
        for (const char c : bytes) {
            // Each byte wraps around the palette; for example, byte 65 picks index 25, U+00D1.
            text += QChar(kPalette[static_cast<unsigned char>(c) % std::size(kPalette)]);
        }
        return text;
    }
    }
}

QString WithoutUnpairedSurrogates(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A high surrogate followed by a low one is kept as a pair; a lone high surrogate,
        // including one at the end, and a lone low surrogate each become U+FFFD. For example, D800
        // 'a' gives FFFD 'a'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else {
            out += c.isSurrogate() ? QChar(QChar::ReplacementCharacter) : c;
        }
    }
    return out;
}
