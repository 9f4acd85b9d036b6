/*
 * Reads a server row's columns from the text the server delivered. Integers and reals are parsed
 * from that text on every call, while bytes returns the text itself, viewed through the caller's
 * span.
 */
#include "register/server/ServerRow.h"

#include <charconv>

namespace {

template <typename Number> Number ParsedNumber(std::string_view text) {
    Number value{};
    // Text that does not begin with a number leaves value at zero. Parsing stops at the first
    // character that cannot continue the number.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

int ServerRow::columnCount() const {
    return static_cast<int>(values_.size());
}

RegisterValueType ServerRow::type(int column) const {
    return values_[static_cast<std::size_t>(column)].type;
}

std::int64_t ServerRow::integer(int column) const {
    return ParsedNumber<std::int64_t>(values_[static_cast<std::size_t>(column)].text);
}

double ServerRow::real(int column) const {
    return ParsedNumber<double>(values_[static_cast<std::size_t>(column)].text);
}

std::string_view ServerRow::bytes(int column) const {
    return values_[static_cast<std::size_t>(column)].text;
}
