#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <string>
#include <string_view>

// How a filter's name finds the stays' names, on every register and in a list already read: the
// names containing it, "%" matching any run of characters and "_" exactly one, ASCII letters in
// any case and every other letter only as written (a filter's "ñ" finds "ñ", never "Ñ"). Both
// the pattern and a stored name are read as characters, so a name stored as Windows-1252 and
// one stored as UTF-8 are found alike.

// The LIKE pattern of a name filter: "%name%".
QString NameFilterPattern(QStringView name);

// The text with its ASCII capitals made small and every other character as it is: LIKE on
// two texts so folded compares them as NameFilterPattern finds names.
QByteArray FoldAsciiCapitals(QByteArray bytes);

// Whether `text` matches the LIKE `pattern`, both as characters.
bool LikeMatches(std::u32string_view pattern, std::u32string_view text);

// A LIKE pattern as the register stores texts, read once for the many names it is matched
// against: the usual "%piece%" of ASCII characters is looked for in the stored bytes
// themselves, any other pattern through LikeMatches. Not for use from two threads at once.
class LikePattern {
  public:
    explicit LikePattern(std::string_view bytes);

    // The pattern of a name filter, as the register stores texts.
    static LikePattern OfNameFilter(QStringView name);

    std::string_view Bytes() const { return bytes_; }
    // Whether the stored text `text` matches, as "text LIKE pattern" answers.
    bool Matches(std::string_view text) const;

  private:
    std::string bytes_;
    std::u32string codePoints_;
    // For the usual "%piece%" of ASCII characters and no other wildcard: the piece.
    std::optional<std::string> containedAscii_;
    mutable std::u32string decoded_;
};
