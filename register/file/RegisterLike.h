#pragma once

#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

// LIKE for names stored in either of the register's encodings: both the pattern and the value
// are decoded to characters before matching, so "ñ" in a filter matches an "ñ" stored as
// Windows-1252 and one stored as UTF-8, and nothing else. "%" matches any run of characters,
// "_" exactly one, and ASCII letters match regardless of case (other letters do not).
bool LikeMatches(std::u32string_view pattern, std::u32string_view text);

// A LIKE pattern as the register stores texts, read once for the many names it is matched
// against: the usual "%piece%" of ASCII characters is looked for in the stored bytes
// themselves, any other pattern through LikeMatches. Not for use from two threads at once.
class LikePattern {
  public:
    explicit LikePattern(std::string_view bytes);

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

// Makes LIKE on `connection` use LikePattern.
void InstallRegisterLike(sqlite3* connection);
