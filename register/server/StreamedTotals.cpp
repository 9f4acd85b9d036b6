/*
 * Adds up stay rows as they stream in: Add counts every row and, while every value so far has a
 * usual form, adds the persons column and the three amounts, read exactly as cents, into 64-bit
 * sums. Totals writes those sums back as texts in the server's own forms and hands them to
 * SummaryTotals::FromRow, so they read like the server's totals row. The first unusual row sets
 * usual_ to false for good, and from then on Totals gives none.
 */
#include "register/server/StreamedTotals.h"

#include "register/StayColumns.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Adds `value` to `sum`; false, leaving `sum`, when the result would not fit.
bool AddWithin(std::int64_t& sum, std::int64_t value) {
    // Checked before adding, so the sum itself never overflows: with sum at the maximum less 5, a
    // value of 10 is refused; for a value of 0 or less the bound is the minimum less value, which
    // always fits.
    if (value > 0 ? sum > std::numeric_limits<std::int64_t>::max() - value
                  : sum < std::numeric_limits<std::int64_t>::min() - value) {
        return false;
    }
    sum += value;
    return true;
}

// "12.5", "-0.05", "7": the amount in cents; none for any other form.
std::optional<std::int64_t> Cents(std::string_view text) {
    // The sign is taken off first, so the digit checks below see only digits: "-0.05" leaves
    // "0.05", giving 5 cents and then -5.
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    // Without a point, substr keeps the whole text and the fraction is empty: "7" gives 700; "7."
    // is refused because a point must be followed by digits.
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // Up to 16 digits before the point: beyond any amount column, and never beyond 64 bits.
    if (whole.empty() || whole.size() > 16 || fraction.size() > 2 ||
        (point != std::string_view::npos && fraction.empty())) {
        return std::nullopt;
    }
    std::int64_t units = 0;
    std::int64_t hundredths = 0;
    const auto digits = [](std::string_view part, std::int64_t& value) {
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars alone would accept a leading minus, so every byte is also checked to be a
        // digit: "--5" and "1e5" give none.
        return error == std::errc() && end == part.data() + part.size() &&
               part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!digits(whole, units) || (!fraction.empty() && !digits(fraction, hundredths))) {
        return std::nullopt;
    }
    // A single decimal is tenths: "12.5" reads 5, made 50, so 1250 cents.
    if (fraction.size() == 1) {
        hundredths *= 10;
    }
    const std::int64_t cents = units * 100 + hundredths;
    return negative ? -cents : cents;
}

// Cents written as the server writes a sum rounded to two decimals: "-1234.05".
std::string AmountText(std::int64_t cents) {
    const bool negative = cents < 0;
    // Negated as unsigned, so even the lowest int64 has a magnitude; -123405 gives 123405, written
    // "-1234.05", and 0 gives "0.00".
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%s%llu.%02llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 100),
                  static_cast<unsigned long long>(magnitude % 100));
    return text.data();
}

} // namespace

void StreamedTotals::Add(const RegisterRow& row) {
    // Stays are counted even after a row of no usual form.
    ++stays_;
    if (!usual_) {
        return;
    }
    const int columns = row.columnCount();
    // A null or missing persons column, or a sum past 64 bits, leaves the totals to the server.
    if (columns < StayColumns::kCount || row.type(StayColumns::Pax) != RegisterValueType::Integer ||
        !AddWithin(persons_, row.integer(StayColumns::Pax))) {
        usual_ = false;
        return;
    }
    for (const int column : {StayColumns::Bruto, StayColumns::Iva, StayColumns::Total}) {
        // The index is the column's offset from Bruto, so Iva and Total are expected to follow
        // Bruto in that order.
        std::int64_t& sum = cents_[static_cast<std::size_t>(column - StayColumns::Bruto)];
        // A null amount has no cents, so it too ends the usual form.
        const std::optional<std::int64_t> cents =
            row.type(column) == RegisterValueType::Null ? std::nullopt : Cents(row.bytes(column));
        if (!cents || !AddWithin(sum, *cents)) {
            usual_ = false;
            return;
        }
    }
}

std::optional<SummaryTotals> StreamedTotals::Totals() const {
    if (!usual_) {
        return std::nullopt;
    }
    // Values are texts, as the server sends them, so FromRow parses them as it parses the server's
    // row.
    const std::string stays = std::to_string(stays_);
    const std::string persons = std::to_string(persons_);
    const std::array<std::string, 3> amounts{AmountText(cents_[0]), AmountText(cents_[1]),
                                             AmountText(cents_[2])};
    using Type = RegisterValueType;
    // The sum of persons over no stay is NULL, as the server's sum.
    const std::vector<ServerValue> values{{Type::Integer, stays},
                                          stays_ == 0 ? ServerValue{Type::Null, {}}
                                                      : ServerValue{Type::Integer, persons},
                                          {Type::Real, amounts[0]},
                                          {Type::Real, amounts[1]},
                                          {Type::Real, amounts[2]}};
    return SummaryTotals::FromRow(ServerRow(values));
}
