/*
 * Tests the register's text codec. EncodeRegisterText stores a text as Windows-1252 when every
 * character has a byte there and as UTF-8 otherwise. DecodeRegisterText reads well-formed UTF-8 as
 * UTF-8 and any other bytes as Windows-1252. One case table drives both directions. Further tests
 * cover bytes that only resemble UTF-8, agreement with the system's iconv where it is present, and
 * a randomized round trip.
 */
#include "register/RegisterText.h"
#include "tests/register/file/RegisterTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string_view>

#if __has_include(<iconv.h>)
#include <iconv.h>
// Defined only where <iconv.h> can be included, so the comparison with the system converter
// compiles only there.
#define TASVEL_HAVE_ICONV 1
#endif

using namespace Qt::Literals::StringLiterals;
using namespace std::string_view_literals;

namespace {

// Each int becomes one char, so bytes above 0x7F can be listed without casts.
QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (const int value : values) {
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

struct CodecCase {
    const char* what;
    QString text;
    QByteArray stored;
};

// Because decoding tries UTF-8 first, the encoder must never give Windows-1252 bytes that would
// themselves read as valid UTF-8, or the text would not come back.
const CodecCase kCodecCases[] = {
    {"empty", u""_s, {}},
    {"ASCII", u"O'Brien \"x\" \\ %_"_s, "O'Brien \"x\" \\ %_"},
    {"Latin-1 letter", u"Peña"_s, Bytes({0x50, 0x65, 0xF1, 0x61})},
    {"every accent of a Spanish name", u"Núñez Güell, Ángel"_s,
     Bytes({'N', 0xFA, 0xF1, 'e', 'z', ' ', 'G', 0xFC, 'e', 'l', 'l', ',', ' ', 0xC1, 'n', 'g', 'e',
            'l'})},
    {"letters of the 80-9F block", u"€ Œuvre Šárka ™"_s,
     Bytes({0x80, ' ', 0x8C, 'u', 'v', 'r', 'e', ' ', 0x8A, 0xE1, 'r', 'k', 'a', ' ', 0x99})},
    {"the five unassigned bytes", u"\u0081\u008D\u008F\u0090\u009D"_s,
     Bytes({0x81, 0x8D, 0x8F, 0x90, 0x9D})},
    {"embedded NUL", QStringView(u"a\0b", 3).toString(), QByteArray("a\0b", 3)},
    {"outside the code page: Polish", u"Łukasz"_s, "\xC5\x81ukasz"},
    {"outside the code page: mixed with a Latin-1 letter", u"Łódź"_s,
     "\xC5\x81\xC3\xB3\x64\xC5\xBA"},
    {"outside the code page: Chinese", u"王芳"_s, "\xE7\x8E\x8B\xE8\x8A\xB3"},
    {"outside the code page: Greek", u"Ελένη"_s, "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7"},
    {"outside the code page: emoji", u"😀"_s, "\xF0\x9F\x98\x80"},
    // Not a byte-order mark to drop: the stored name keeps it.
    {"leading zero-width no-break space", u"\uFEFFPeña"_s, "\xEF\xBB\xBFPe\xC3\xB1\x61"},
    {"C1 control that Windows-1252 lacks", u"\u0080"_s, "\xC2\x80"},
    // Its Windows-1252 bytes C3 B1 would read back as "ñ".
    {"Windows-1252 bytes that look like UTF-8", u"Ã±"_s, "\xC3\x83\xC2\xB1"},
    {"unpaired surrogate", QString(QChar(0xD800)) + u"x"_s, "\xEF\xBF\xBDx"},
};

TEST(RegisterText, EncodesAsWindows1252WhenItCanElseUtf8) {
    for (const CodecCase& c : kCodecCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EncodeRegisterText(c.text), c.stored);
    }
}

TEST(RegisterText, DecodesWhatItEncodes) {
    for (const CodecCase& c : kCodecCases) {
        SCOPED_TRACE(c.what);
        // An unpaired surrogate cannot survive: it comes back as U+FFFD followed by "x". Every
        // other case reads back its own text.
        const QString expected =
            c.text.startsWith(QChar(0xD800)) ? QString(QChar(0xFFFD)) + u"x"_s : c.text;
        EXPECT_EQ(DecodeRegisterText(c.stored.constData(), c.stored.size()), expected);
    }
}

TEST(RegisterText, ReadsBytesThatAreNotWellFormedUtf8AsWindows1252) {
    const struct {
        const char* what;
        QByteArray stored;
        QString text;
    } cases[] = {
        {"overlong NUL", Bytes({0xC0, 0x80}), u"À€"_s},
        {"encoded surrogate", Bytes({0xED, 0xA0, 0x80}), u"í\u00A0€"_s},
        {"above U+10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80}), u"ô\u0090€€"_s},
        {"cut short", Bytes({'P', 'e', 0xC3}), u"PeÃ"_s},
        {"UTF-8 look-alike followed by a lone byte", Bytes({0xC3, 0xB1, 0xFF}), u"Ã±ÿ"_s},
        {"lone continuation byte", Bytes({0xB1}), u"±"_s},
    };
    // In each case every stored byte turns into exactly one character, so bytes that are not valid
    // UTF-8 are never dropped or merged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeRegisterText(c.stored.constData(), c.stored.size()), c.text);
    }
}

#ifdef TASVEL_HAVE_ICONV
// Every assigned byte decodes as the system's own Windows-1252 converter has it, and encodes
// back to itself.
TEST(RegisterText, AgreesWithTheSystemConverterOnEveryByte) {
    // iconv_open gives (iconv_t)-1 when the system lacks the conversion; the assert then ends the
    // test.
    iconv_t converter = iconv_open("UTF-8", "WINDOWS-1252");
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
    for (int value = 1; value < 256; ++value) {
        SCOPED_TRACE(value);
        char in = static_cast<char>(value);
        char out[8];
        char* inPointer = &in;
        char* outPointer = out;
        size_t inLeft = 1, outLeft = sizeof out;
        // iconv gives (size_t)-1 for a byte it cannot convert. The codec must read such a byte as
        // the character of the same value.
        const bool assigned =
            iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) != static_cast<size_t>(-1);
        const QString text = DecodeRegisterText(&in, 1);
        if (assigned) {
            EXPECT_EQ(text, QString::fromUtf8(out, outPointer - out));
        } else {
            EXPECT_EQ(text, QString(QChar(value)));
        }
        // Assigned or not, each single byte must encode back to exactly itself.
        EXPECT_EQ(EncodeRegisterText(text), QByteArray(1, in));
    }
    iconv_close(converter);
}
#endif

// Random texts drawn from characters of every kind the codec tells apart, including those whose
// Windows-1252 bytes can form UTF-8 sequences.
TEST(RegisterText, EveryTextReadsBackExactly) {
    // The emoji takes two UTF-16 units in the palette, so drawing either half appends the whole
    // emoji; every text stays valid and must therefore read back exactly.
    const std::u16string_view palette = u"aZ09 '%_\\\"\0\t\u0080\u0081\u009D\u00A0ÃÂÅñ±©®¿ÿ€Œ™‰‚"
                                        u"ŁŚźΕλ王\U0001F600"sv;
    // A fixed seed makes every run draw the same texts, so a failure can be repeated.
    std::mt19937 random(20160701);
    std::uniform_int_distribution<std::size_t> pick(0, palette.size() - 1);
    // Lengths start at 0, so the empty text is drawn too.
    std::uniform_int_distribution<int> length(0, 10);
    for (int i = 0; i < 20000; ++i) {
        QString text;
        for (int n = length(random); n > 0; --n) {
            const char16_t c = palette[pick(random)];
            if (QChar::isSurrogate(c)) {
                text += QString::fromUcs4(U"\U0001F600", 1);
            } else {
                text += QChar(c);
            }
        }
        const QByteArray stored = EncodeRegisterText(text);
        ASSERT_EQ(DecodeRegisterText(stored.constData(), stored.size()), text);
        std::u32string codePoints;
        // The code-point decoder must agree with the QString decoder on every stored text.
        DecodeRegisterCodePoints({stored.constData(), static_cast<std::size_t>(stored.size())},
                                 codePoints);
        ASSERT_EQ(QString::fromUcs4(codePoints.data(), static_cast<qsizetype>(codePoints.size())),
                  text);
    }
}

} // namespace
