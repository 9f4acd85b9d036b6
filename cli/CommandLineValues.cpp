/*
 * Reads command-line values: a date in either of two formats, text that must be valid UTF-8, and
 * an integer category.
 */
#include "cli/CommandLineValues.h"

#include <QByteArrayView>

#include <charconv>

std::optional<CalendarDate> ReadCommandLineDate(std::string_view text) {
    // The ISO form is tried first; the display form only when it fails.
    if (auto date = ParseIsoDate(text)) {
        return date;
    }
    return ParseDisplayDate(text);
}

std::optional<QString> ReadCommandLineText(const std::string& text) {
    QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Bytes that are no UTF-8 come back as U+FFFD, so the text no longer encodes to them.
    if (decoded.toUtf8() != QByteArrayView(text.data(), static_cast<qsizetype>(text.size()))) {
        return std::nullopt;
    }
    return decoded;
}

std::optional<EstablishmentCategory> ReadCategory(std::string_view text) {
    EstablishmentCategory value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Refuses empty text, numbers from_chars cannot read or that overflow the type, and trailing
    // characters. So "3a", " 3" and "+3" give no value.
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}
