/*
 * Converts between Qt strings and the register's stored bytes, which may be Windows-1252 or UTF-8.
 * Encoding tries Windows-1252 first. It falls back to UTF-8 when a character has no byte in that
 * code page, or when the resulting bytes would read back as UTF-8. Decoding first classifies the
 * bytes as pure ASCII, as well-formed UTF-8 with at least one multi-byte sequence, or as anything
 * else, which is read as Windows-1252. The same classification decides the code points
 * DecodeRegisterCodePoints produces and whether RegisterTextUtf8 needs to convert anything.
 */
#include "register/RegisterText.h"

#include <QStringDecoder>

#include <array>
#include <cstdint>

namespace {

// Characters of the bytes 0x80 to 0x9F. The five bytes Windows-1252 leaves unassigned (81, 8D,
// 8F, 90, 9D) stand for the C1 control of the same number, as Windows itself converts them.
constexpr std::array<char16_t, 32> kHighBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

char16_t FromWindows1252(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        return kHighBlock[byte - 0x80];
    }
    return byte;
}

// The Windows-1252 byte of `c`, or false when the code page has none.
bool ToWindows1252(char16_t c, unsigned char& byte) {
    // Below 0x80 and from 0xA0 to 0xFF, the code page and Unicode use the same numbers, so only
    // the 0x80–0x9F block needs the table.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        byte = static_cast<unsigned char>(c);
        return true;
    }
    // The C1 controls that the table holds for the unassigned bytes are found here too, so they
    // encode back to those same bytes.
    for (std::size_t i = 0; i < kHighBlock.size(); ++i) {
        if (kHighBlock[i] == c) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

enum class ByteKind { Ascii, MultiByteUtf8, Other };

// Length of the well-formed UTF-8 sequence starting at s[i] (lead byte 0x80 or above), or 0.
// Overlong forms, surrogates and values above U+10FFFF are not well formed.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = at(i);
    std::size_t length = 0;
    // For some leads the range of the second byte narrows. For example, lead 0xE0 needs A0–BF and
    // lead 0xED needs 80–9F.
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The check s.size() - i < length catches a sequence cut off at the end, before any byte past
    // the text is read.
    if (s.size() - i < length || at(i + 1) < low || at(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = i + 2; k < i + length; ++k) {
        if (at(k) < 0x80 || at(k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

ByteKind Classify(std::string_view s) {
    bool multiByte = false;
    for (std::size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(s, i);
        // A single bad sequence makes the whole text count as Windows-1252, even where other parts
        // are valid UTF-8.
        if (length == 0) {
            return ByteKind::Other;
        }
        multiByte = true;
        i += length;
    }
    return multiByte ? ByteKind::MultiByteUtf8 : ByteKind::Ascii;
}

void AppendUtf8(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out.append(static_cast<char>(c));
    } else if (c < 0x800) {
        out.append(static_cast<char>(0xC0 | (c >> 6)));
        out.append(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(static_cast<char>(0xE0 | (c >> 12)));
        out.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.append(static_cast<char>(0xF0 | (c >> 18)));
        out.append(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

QByteArray EncodeUtf8(QStringView text) {
    QByteArray out;
    // Each UTF-16 unit gives at most three bytes, and a surrogate pair's four bytes stand for two
    // units.
    out.reserve(text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            AppendUtf8(out, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            // A lone surrogate has no UTF-8 form and becomes U+FFFD.
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

// The code point of the well-formed sequence of `length` bytes at s[i].
char32_t Utf8CodePoint(std::string_view s, std::size_t i, std::size_t length) {
    static constexpr unsigned char kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
    // kLeadMask keeps the lead byte's payload bits. Example: C3 A9 gives (0x03 << 6) | 0x29 =
    // 0xE9.
    char32_t c = static_cast<unsigned char>(s[i]) & kLeadMask[length];
    for (std::size_t k = 1; k < length; ++k) {
        c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    return c;
}

} // namespace

QByteArray EncodeRegisterText(QStringView text) {
    // One byte per UTF-16 unit, filled in place for as long as every unit has a code-page byte.
    QByteArray out(text.size(), Qt::Uninitialized);
    bool ascii = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        unsigned char byte = 0;
        if (!ToWindows1252(text[i].unicode(), byte)) {
            return EncodeUtf8(text);
        }
        out[i] = static_cast<char>(byte);
        ascii = ascii && byte < 0x80;
    }
    // Windows-1252 bytes that happen to form UTF-8 would read back as other characters.
    if (!ascii && Classify({out.constData(), static_cast<std::size_t>(out.size())}) ==
                      ByteKind::MultiByteUtf8) {
        return EncodeUtf8(text);
    }
    return out;
}

QString DecodeRegisterText(const char* bytes, qsizetype size) {
    if (size <= 0) {
        return {};
    }
    switch (Classify({bytes, static_cast<std::size_t>(size)})) {
    case ByteKind::Ascii:
        // ASCII bytes mean the same in Latin-1, so fromLatin1 gives the characters directly.
        return QString::fromLatin1(bytes, size);
    case ByteKind::MultiByteUtf8: {
        // A leading U+FEFF belongs to the stored text; QString::fromUtf8 would drop it as a
        // byte-order mark.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                      QStringDecoder::Flag::ConvertInitialBom);
        return utf8(QByteArrayView(bytes, size));
    }
    case ByteKind::Other:
        break;
    }
    // Each Windows-1252 byte maps to exactly one UTF-16 unit, so the string holds exactly `size`
    // characters.
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        out[i] = QChar(FromWindows1252(static_cast<unsigned char>(bytes[i])));
    }
    return text;
}

std::string_view RegisterTextUtf8(std::string_view bytes, std::string& scratch) {
    // ASCII and valid UTF-8 are returned as they are, still pointing into `bytes`. Only
    // Windows-1252 is rewritten into `scratch`, which must then outlive the result.
    if (Classify(bytes) != ByteKind::Other) {
        return bytes;
    }
    // Three bytes at most for each character of the code page.
    scratch.resize(bytes.size() * 3);
    char* out = scratch.data();
    for (const char byte : bytes) {
        const char16_t c = FromWindows1252(static_cast<unsigned char>(byte));
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    // The length is the number of bytes written, not the size of `scratch`, which keeps its unused
    // tail.
    return {scratch.data(), static_cast<std::size_t>(out - scratch.data())};
}

void DecodeRegisterCodePoints(std::string_view bytes, std::u32string& out) {
    out.clear();
    // ASCII takes this path too, since its byte values and code points are the same.
    if (Classify(bytes) != ByteKind::MultiByteUtf8) {
        for (const char byte : bytes) {
            out.push_back(FromWindows1252(static_cast<unsigned char>(byte)));
        }
        return;
    }
    for (std::size_t i = 0; i < bytes.size();) {
        // Classify has already found every multi-byte sequence well formed, so the length here is
        // never 0 and the loop always moves forward.
        const std::size_t length =
            static_cast<unsigned char>(bytes[i]) < 0x80 ? 1 : Utf8SequenceLength(bytes, i);
        out.push_back(length == 1 ? static_cast<unsigned char>(bytes[i])
                                  : Utf8CodePoint(bytes, i, length));
        i += length;
    }
}
