#include "cli/BatchQuote.h"

#include "reports/CsvField.h"

#include "core/Amounts.h"
#include "core/Categories.h"
#include "core/StayValidation.h"
#include "core/TaxQuote.h"
#include "res/StringTable.h"

#include <array>
#include <charconv>
#include <cstring>
#include <optional>

namespace {

constexpr size_t kFieldCount = 4;

void AppendField(std::string& out, std::string_view field) {
    AppendCsvField(out, field, ',');
}

void AppendInteger(std::string& out, long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Splits at commas; false when the count is not `kFieldCount`.
bool SplitFields(std::string_view line, std::array<std::string_view, kFieldCount>& fields,
                 size_t& count) {
    count = 0;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        const std::string_view field = line.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (count < kFieldCount) {
            fields[count] = field;
        }
        ++count;
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return count == kFieldCount;
}

void AppendEchoedInput(std::string& out, std::string_view line,
                       const std::array<std::string_view, kFieldCount>& fields, size_t count) {
    if (count == kFieldCount) {
        for (const std::string_view field : fields) {
            AppendField(out, field);
            out.push_back(',');
        }
    } else {
        // The line as it came, in the first field, so it can be found; the others stay empty.
        AppendField(out, line);
        out.append(",,,,");
    }
}

bool AppendMalformed(std::string& out, long lineNumber, std::string_view what) {
    out.append(",,,,");
    std::string message = "línea ";
    AppendInteger(message, lineNumber);
    message.append(": ");
    message.append(what);
    AppendField(out, message);
    out.push_back('\n');
    return false;
}

// Reads the decimal digits from `p` up to `end` into `value`: false when there are none, more
// than `maxDigits`, or anything else among them.
bool ReadPlainNumber(const char* p, const char* end, int maxDigits, int& value) {
    if (p == end || end - p > maxDigits) {
        return false;
    }
    value = 0;
    for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
        if (digit > 9) {
            return false;
        }
        value = value * 10 + static_cast<int>(digit);
    }
    return true;
}

// A date read from "YYYY-MM-DD" and its day number, counted from 1 January 1970.
struct PlainDate {
    int year = 0;
    int month = 0;
    int day = 0;
    int dayNumber = 0;

    CalendarDate Calendar() const {
        return MakeDate(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    }
};

constexpr bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr int DaysInMonth(int year, int month) {
    constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// Days from 1 January 1970 to a date of the proleptic Gregorian calendar: whole 400-year eras
// from 1 March of year 0, then the days into the era, with March as the first month so that
// the leap day comes last.
constexpr int DayNumber(int year, int month, int day) {
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Exactly "YYYY-MM-DD" of a date that exists, at `p`, ten characters.
bool ReadPlainDate(const char* p, PlainDate& date) {
    if (p[4] != '-' || p[7] != '-' || !ReadPlainNumber(p, p + 4, 4, date.year) ||
        !ReadPlainNumber(p + 5, p + 7, 2, date.month) ||
        !ReadPlainNumber(p + 8, p + 10, 2, date.day)) {
        return false;
    }
    if (date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > DaysInMonth(date.year, date.month)) {
        return false;
    }
    date.dayNumber = DayNumber(date.year, date.month, date.day);
    return true;
}

// The nights of a stay, 1 to 180: at most three digits.
char* WriteNights(char* out, std::int32_t nights) {
    const auto result = std::to_chars(out, out + 3, nights);
    return result.ptr;
}

} // namespace

std::optional<EstablishmentCategory> ReadCategory(std::string_view text) {
    EstablishmentCategory value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

char* BatchQuote::WritePlainQuoteLine(std::string_view line, char* out, RateRule rule) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    // Category and persons in digits only, each followed by a comma, then the two dates.
    constexpr std::size_t kDatesLength = 21;
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    if (line.size() < kDatesLength + 4) {
        return nullptr;
    }
    const char* const dates = end - kDatesLength;
    const char* const firstComma =
        static_cast<const char*>(std::memchr(begin, ',', static_cast<std::size_t>(dates - begin)));
    int category = 0;
    int persons = 0;
    PlainDate arrival;
    PlainDate departure;
    if (firstComma == nullptr || dates[-1] != ',' || dates[10] != ',' ||
        !ReadPlainNumber(begin, firstComma, 2, category) ||
        !ReadPlainNumber(firstComma + 1, dates - 1, 3, persons) || !ReadPlainDate(dates, arrival) ||
        !ReadPlainDate(dates + 11, departure)) {
        return nullptr;
    }
    const auto rate = RateOn(rule, category, arrival.Calendar());
    if (!rate || ValidateStayInput(rate->rate, persons, arrival.Calendar(), departure.Calendar())) {
        return nullptr;
    }
    const TaxQuote quote =
        ComputeTaxQuoteUnder(rule, arrival.Calendar(), departure.Calendar(), category, persons);
    std::memcpy(out, begin, line.size());
    out += line.size();
    *out++ = ',';
    out = WriteNights(out, quote.nights);
    *out++ = ',';
    out = WriteAmount(out, quote.bruto);
    *out++ = ',';
    out = WriteAmount(out, quote.iva);
    *out++ = ',';
    out = WriteAmount(out, quote.total);
    *out++ = ',';
    *out++ = '\n';
    return out;
}

bool BatchQuote::AppendQuoteLine(std::string_view line, long lineNumber, std::string& out,
                                 RateRule rule) {
    const std::size_t before = out.size();
    out.resize(before + line.size() + kPlainLineRoom);
    if (const char* end = WritePlainQuoteLine(line, out.data() + before, rule)) {
        out.resize(static_cast<std::size_t>(end - out.data()));
        return true;
    }
    out.resize(before);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    std::array<std::string_view, kFieldCount> fields;
    size_t count = 0;
    const bool fourFields = SplitFields(line, fields, count);
    AppendEchoedInput(out, line, fields, count);
    if (!fourFields) {
        std::string what = "se esperaban 4 campos (categoría,personas,llegada,salida) y hay ";
        AppendInteger(what, static_cast<long>(count));
        return AppendMalformed(out, lineNumber, what);
    }
    const auto category = ReadCategory(fields[0]);
    if (!category) {
        return AppendMalformed(out, lineNumber, "la categoría no es un número entero");
    }
    const auto arrival = ParseIsoDate(fields[2]);
    if (!arrival) {
        return AppendMalformed(out, lineNumber, "fecha de llegada no válida (AAAA-MM-DD)");
    }
    const auto departure = ParseIsoDate(fields[3]);
    if (!departure) {
        return AppendMalformed(out, lineNumber, "fecha de salida no válida (AAAA-MM-DD)");
    }

    const auto rate = RateOn(rule, *category, *arrival);
    const float nightlyRate = rate ? rate->rate : 0.0f;
    const std::int32_t persons = ReadPersons(fields[1]);
    if (const auto error = ValidateStayInput(nightlyRate, persons, *arrival, *departure)) {
        out.append(",,,,");
        AppendField(out, LoadResourceString(RefusalFor(*error).textId));
        out.push_back('\n');
        return true;
    }
    const TaxQuote quote = ComputeTaxQuoteUnder(rule, *arrival, *departure, *category, persons);
    AppendInteger(out, quote.nights);
    out.push_back(',');
    AppendAmount(out, quote.bruto);
    out.push_back(',');
    AppendAmount(out, quote.iva);
    out.push_back(',');
    AppendAmount(out, quote.total);
    out.append(",\n");
    return true;
}
