#pragma once

#include <string_view>

struct sqlite3;

// LIKE for names stored in either of the register's encodings: both the pattern and the value
// are decoded to characters before matching, so "ñ" in a filter matches an "ñ" stored as
// Windows-1252 and one stored as UTF-8, and nothing else. "%" matches any run of characters,
// "_" exactly one, and ASCII letters match regardless of case (other letters do not).
bool LikeMatches(std::u32string_view pattern, std::u32string_view text);

// Makes LIKE on `connection` use LikeMatches.
void InstallRegisterLike(sqlite3* connection);
