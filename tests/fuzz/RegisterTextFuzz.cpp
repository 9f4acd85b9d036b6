// The register's text codec: every text a clerk can type reads back exactly, every stored value
// reads as one text that stores and reads back as itself, and what Windows-1252 can hold is
// stored one byte per character, as every existing register holds it.
#include "tests/fuzz/FuzzSupport.h"

#include "register/RegisterText.h"

#include <QStringDecoder>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The system converter's Windows-1252, with the five bytes it leaves unassigned standing for
// the C1 control of the same number.
const std::array<char16_t, 256>& Windows1252() {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> characters{};
        iconv_t converter = iconv_open("UTF-16LE", "WINDOWS-1252");
        if (converter == reinterpret_cast<iconv_t>(-1)) {
            FuzzFailed(__FILE__, __LINE__, "iconv_open", "no WINDOWS-1252 converter");
        }
        for (int value = 0; value < 256; ++value) {
            char in = static_cast<char>(value);
            char out[4] = {};
            char* inPointer = &in;
            char* outPointer = out;
            std::size_t inLeft = 1, outLeft = sizeof out;
            const bool assigned = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) !=
                                  static_cast<std::size_t>(-1);
            characters[static_cast<std::size_t>(value)] =
                assigned ? static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                                 static_cast<unsigned char>(out[1]) << 8)
                         : static_cast<char16_t>(value);
        }
        iconv_close(converter);
        return characters;
    }();
    return table;
}

std::optional<QByteArray> Windows1252Bytes(const QString& text) {
    const auto& table = Windows1252();
    QByteArray bytes;
    for (const QChar c : text) {
        const auto* found = std::find(table.begin(), table.end(), c.unicode());
        if (found == table.end()) {
            return std::nullopt;
        }
        bytes.append(static_cast<char>(found - table.begin()));
    }
    return bytes;
}

QString Windows1252Text(const QByteArray& bytes) {
    QString text;
    for (const char byte : bytes) {
        text += QChar(Windows1252()[static_cast<unsigned char>(byte)]);
    }
    return text;
}

// Qt's reading of `bytes` as UTF-8 (a leading BOM kept as a character), when they are
// well-formed UTF-8 with at least one character outside ASCII: how the register recognises
// values stored as UTF-8.
std::optional<QString> MultiByteUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder(bytes);
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char byte) {
        return static_cast<unsigned char>(byte) < 0x80;
    });
    if (decoder.hasError() || ascii) {
        return std::nullopt;
    }
    return text;
}

QString Decode(const QByteArray& bytes) {
    return DecodeRegisterText(bytes.constData(), bytes.size());
}

// The code points that the name filter's matching sees are the characters of the text.
void CheckCodePoints(const QByteArray& stored, const QString& text) {
    std::u32string codePoints;
    DecodeRegisterCodePoints({stored.constData(), static_cast<std::size_t>(stored.size())},
                             codePoints);
    // Built one by one: QString::fromUcs4 would drop a leading U+FEFF.
    QString fromCodePoints;
    for (const char32_t c : codePoints) {
        fromCodePoints += QChar::fromUcs4(c);
    }
    FUZZ_CHECK(fromCodePoints == text,
               Show(stored) + " gives other code points than " + Show(text));
}

void CheckEncoding(const QString& typed) {
    const QByteArray stored = EncodeRegisterText(typed);
    const QString text = WithoutUnpairedSurrogates(typed);
    const std::string report = Show(typed) + " stored as " + Show(stored);
    FUZZ_CHECK(Decode(stored) == text, report + " reads back as " + Show(Decode(stored)));
    CheckCodePoints(stored, text);
    const std::optional<QByteArray> windows1252 = Windows1252Bytes(text);
    if (windows1252 && !MultiByteUtf8(*windows1252)) {
        FUZZ_CHECK(stored == *windows1252, report + ", not one byte per character");
    } else {
        FUZZ_CHECK(MultiByteUtf8(stored) == text, report + ", not as its UTF-8");
    }
}

void CheckDecoding(const QByteArray& stored) {
    const QString text = Decode(stored);
    const std::string report = Show(stored) + " reads as " + Show(text);
    const std::optional<QString> utf8 = MultiByteUtf8(stored);
    FUZZ_CHECK(text == (utf8 ? *utf8 : Windows1252Text(stored)), report);
    FUZZ_CHECK(WithoutUnpairedSurrogates(text) == text, report);
    CheckCodePoints(stored, text);
    const QByteArray again = EncodeRegisterText(text);
    FUZZ_CHECK(Decode(again) == text, report + ", stored again as " + Show(again));
    // A value written by a Windows-1252 program is written back unchanged.
    FUZZ_CHECK(utf8 || again == stored, report + ", stored again as " + Show(again));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Windows1252();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    CheckDecoding(QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size)));
    FuzzedDataProvider data(bytes, size);
    CheckEncoding(ConsumeText(data, size));
    return 0;
}
