#include "register/StoredValues.h"

#include "core/Amounts.h"

namespace {

// The decimal number that starts at `position`; none when no digit is there.
std::optional<int> NumberAt(QStringView text, qsizetype position) {
    qsizetype end = position;
    while (end < text.size() && text[end].isDigit() && text[end].unicode() < 0x80) {
        ++end;
    }
    bool ok = false;
    const int value = text.sliced(position, end - position).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<QDate> ReadStoredDate(QStringView text) {
    if (text.size() < 9) {
        return std::nullopt;
    }
    const auto year = NumberAt(text, 0);
    const auto month = NumberAt(text, 5);
    const auto day = NumberAt(text, 8);
    if (!year || !month || !day) {
        return std::nullopt;
    }
    const QDate date(*year, *month, *day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::string FormatRegisterAmount(double amount) {
    return FormatAmount(amount, '.');
}

std::string FormatRegisterAmount(Money amount) {
    return amount.Text('.');
}
