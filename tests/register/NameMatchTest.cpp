/*
 * Tests LikeMatches, an SQL LIKE style matcher over UTF-32 text. There % matches any run of
 * characters, none included, and _ matches exactly one code point, an emoji too. The cases show
 * that ASCII letters match regardless of case while ñ and Ñ do not. They also show that % must
 * retry later positions, as "%aa%b" against "aaab" and "a%b%c" against "aXbYbZc" need.
 */
#include "register/NameMatch.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

TEST(LikeMatches, PercentAndUnderscore) {
    const struct {
        std::u32string_view pattern;
        std::u32string_view text;
        bool matches;
    } cases[] = {
        {U"", U"", true},
        {U"", U"a", false},
        {U"%", U"", true},
        {U"_", U"", false},
        {U"_", U"😀", true},
        {U"a%b%c", U"aXbYbZc", true},
        {U"a%b%c", U"aXbYbZ", false},
        {U"%a", U"ba", true},
        {U"%ab", U"aab", true},
        {U"%%a%%", U"xax", true},
        {U"A%z", U"abcZ", true},
        {U"ñ", U"Ñ", false},
        {U"%aa%b", U"aaab", true},
        {U"_%_", U"a", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LikeMatches(c.pattern, c.text), c.matches)
            << QString::fromUcs4(c.pattern.data(), static_cast<qsizetype>(c.pattern.size()))
                   .toStdString()
            << " / "
            << QString::fromUcs4(c.text.data(), static_cast<qsizetype>(c.text.size()))
                   .toStdString();
    }
}

} // namespace
