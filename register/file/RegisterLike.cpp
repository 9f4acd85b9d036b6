/*
 * Replaces the two-argument like() on a connection with a matcher built from NameMatch's
 * LikePattern, which compares the stored bytes as they are. A NULL on either side yields NULL, and
 * a pattern longer than the connection's LIKE pattern limit ends the statement with an error.
 */
#include "register/file/RegisterLike.h"

#include "register/NameMatch.h"

#include <sqlite3.h>

#include <optional>
#include <string_view>

namespace {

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
    // Kept per thread and rebuilt only when the pattern's bytes change, so a query with one
    // pattern compiles it once rather than once per row.
    thread_local std::optional<LikePattern> pattern;
    if (!pattern || pattern->Bytes() != patternBytes) {
        pattern.emplace(patternBytes);
    }
    sqlite3_result_int(context, pattern->Matches(ValueBytes(arguments[1])) ? 1 : 0);
}

} // namespace

void InstallRegisterLike(sqlite3* connection) {
    // Should this fail, the built-in LIKE stays, which still matches ASCII exactly.
    sqlite3_create_function_v2(connection, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               &RegisterLikeFunction, nullptr, nullptr, nullptr);
}
