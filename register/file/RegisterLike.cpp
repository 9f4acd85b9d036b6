#include "register/file/RegisterLike.h"

#include "register/RegisterText.h"

#include <sqlite3.h>

#include <string>

namespace {

char32_t FoldAscii(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

std::string_view ValueBytes(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return {text, static_cast<std::size_t>(sqlite3_value_bytes(value))};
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
    thread_local std::u32string pattern, text;
    DecodeRegisterCodePoints(patternBytes, pattern);
    DecodeRegisterCodePoints(ValueBytes(arguments[1]), text);
    sqlite3_result_int(context, LikeMatches(pattern, text) ? 1 : 0);
}

} // namespace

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
