// Texts that must come back from the register exactly as they were stored.
#include "register/RegisterText.h"
#include "tests/support/QStringPrint.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

// A name pasted from a file saved with a byte-order mark begins with U+FEFF.
TEST(StoredText, AByteOrderMarkIsKeptLikeAnyOtherCharacter) {
    const QString texts[]{u"\uFEFFAna"_s, u"\uFEFF"_s, u"\uFEFF\uFEFFPeña"_s, u"Ana\uFEFF"_s};
    for (const QString& text : texts) {
        const QByteArray stored = EncodeRegisterText(text);
        EXPECT_EQ(DecodeRegisterText(stored.constData(), stored.size()), text);
        std::u32string codePoints;
        DecodeRegisterCodePoints({stored.constData(), static_cast<std::size_t>(stored.size())},
                                 codePoints);
        const QList<uint> expected = text.toUcs4();
        EXPECT_EQ(codePoints, std::u32string(expected.begin(), expected.end()));
    }
}

} // namespace
