/*
 * Parses a list's id text into a RecordId, accepting only an optional minus and ASCII digits.
 */
#include "register/RecordId.h"

#include <charconv>
#include <string>

std::optional<RecordId> ParseRecordId(QStringView text) {
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            return std::nullopt;
        }
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    RecordId id = 0;
    const char* end = ascii.data() + ascii.size();
    const auto [stop, error] = std::from_chars(ascii.data(), end, id);
    // Example: "12a" stops early, and 9223372036854775808 overflows; neither gives an id.
    if (error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return id;
}
