#include "register/file/RegisterLike.h"

#include "register/RegisterText.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

char32_t FoldAscii(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

std::string_view ValueBytes(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return {text, static_cast<std::size_t>(sqlite3_value_bytes(value))};
}

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether `text` holds `piece` (ASCII, no wildcards), ASCII letters in any case. A stored text's
// ASCII bytes are its ASCII characters, whichever way it is stored: every other character
// is stored in bytes from 0x80 up, in Windows-1252 as in UTF-8, and so never matches one of
// `piece`.
bool ContainsAsciiFolded(std::string_view text, std::string_view piece) {
    if (piece.size() > text.size()) {
        return false;
    }
    const auto folded = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; };
    const std::size_t last = text.size() - piece.size();
    for (std::size_t start = 0; start <= last; ++start) {
        std::size_t i = 0;
        while (i < piece.size() && folded(text[start + i]) == folded(piece[i])) {
            ++i;
        }
        if (i == piece.size()) {
            return true;
        }
    }
    return false;
}

// like(pattern, value), which SQLite calls for "value LIKE pattern".
void RegisterLikeFunction(sqlite3_context* context, int, sqlite3_value** arguments) {
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL ||
        sqlite3_value_type(arguments[1]) == SQLITE_NULL) {
        return; // NULL, as the built-in LIKE gives
    }
    const std::string_view patternBytes = ValueBytes(arguments[0]);
    const int limit =
        sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
    if (patternBytes.size() > static_cast<std::size_t>(limit)) {
        sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    thread_local std::optional<LikePattern> pattern;
    if (!pattern || pattern->Bytes() != patternBytes) {
        pattern.emplace(patternBytes);
    }
    sqlite3_result_int(context, pattern->Matches(ValueBytes(arguments[1])) ? 1 : 0);
}

} // namespace

LikePattern::LikePattern(std::string_view bytes) : bytes_(bytes) {
    DecodeRegisterCodePoints(bytes, codePoints_);
    if (bytes.size() >= 2 && bytes.front() == '%' && bytes.back() == '%' && IsAscii(bytes)) {
        const std::string_view piece = bytes.substr(1, bytes.size() - 2);
        if (piece.find_first_of("%_") == std::string_view::npos) {
            containedAscii_.emplace(piece);
        }
    }
}

bool LikePattern::Matches(std::string_view text) const {
    if (containedAscii_) {
        return ContainsAsciiFolded(text, *containedAscii_);
    }
    DecodeRegisterCodePoints(text, decoded_);
    return LikeMatches(codePoints_, decoded_);
}

bool LikeMatches(std::u32string_view pattern, std::u32string_view text) {
    constexpr std::size_t kNone = std::u32string_view::npos;
    std::size_t p = 0, t = 0;
    // Where to resume after the last "%" when a later piece fails to match.
    std::size_t resumePattern = kNone, resumeText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == U'%') {
            resumePattern = ++p;
            resumeText = t;
        } else if (p < pattern.size() &&
                   (pattern[p] == U'_' || FoldAscii(pattern[p]) == FoldAscii(text[t]))) {
            ++p;
            ++t;
        } else if (resumePattern != kNone) {
            p = resumePattern;
            t = ++resumeText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'%') {
        ++p;
    }
    return p == pattern.size();
}

void InstallRegisterLike(sqlite3* connection) {
    // Should this fail, the built-in LIKE stays, which still matches ASCII exactly.
    sqlite3_create_function_v2(connection, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               &RegisterLikeFunction, nullptr, nullptr, nullptr);
}
