// The usual batch line, read and quoted without the general path's splitting, copying and
// formatting: "category,persons,YYYY-MM-DD,YYYY-MM-DD" in digits only.
#include "cli/BatchQuote.h"

#include "core/Categories.h"
#include "core/RateSchedule.h"
#include "core/StayValidation.h"
#include "core/TaxQuote.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

unsigned DigitAt(const char* p) {
    return static_cast<unsigned>(static_cast<unsigned char>(*p)) - unsigned{'0'};
}

// One to `maxDigits` decimal digits at `p` followed by a comma; `p` is left past the comma.
// The text has room for them all.
bool ReadPlainNumber(const char*& p, int maxDigits, int& value) {
    unsigned number = DigitAt(p);
    if (number > 9) {
        return false;
    }
    int digits = 1;
    for (; digits < maxDigits && DigitAt(p + digits) <= 9; ++digits) {
        number = number * 10 + DigitAt(p + digits);
    }
    if (p[digits] != ',') {
        return false;
    }
    p += digits + 1;
    value = static_cast<int>(number);
    return true;
}

constexpr bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr std::array<int, 12> kMonthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Days from 1 January 1970 to a date from 1 March of year 1 on. The year is taken to begin on
// 1 March, so that the leap day comes last and needs no test: whole years of 365 days and
// their leap days, then the days of the months since March (153 days for every five months).
constexpr int DayNumber(int year, int month, int day) {
    const bool beforeMarch = month <= 2;
    const auto years = static_cast<unsigned>(year - (beforeMarch ? 1 : 0));
    const auto monthsSinceMarch = static_cast<unsigned>(beforeMarch ? month + 9 : month - 3);
    const unsigned days = years * 365 + years / 4 - years / 100 + years / 400 +
                          (153 * monthsSinceMarch + 2) / 5 + static_cast<unsigned>(day) - 1;
    return static_cast<int>(days) - 719468;
}

static_assert(DayNumber(1970, 1, 1) == 0);
static_assert(DayNumber(2000, 2, 29) == 11016);
static_assert(DayNumber(2000, 3, 1) == 11017);
static_assert(DayNumber(2100, 2, 28) == 47540);
static_assert(DayNumber(2100, 3, 1) == 47541);
static_assert(DayNumber(9999, 12, 31) == 2932896);

// A date read from "YYYY-MM-DD" and its day number.
struct PlainDate {
    int year = 0;
    int month = 0;
    int day = 0;
    int dayNumber = 0;

    CalendarDate Calendar() const {
        return MakeDate(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    }
};

// Exactly "YYYY-MM-DD" of a date that exists, from 1 March of year 1 on, at `p`. Earlier dates
// are left to the general path, which always refuses them.
bool ReadPlainDate(const char* p, PlainDate& date) {
    const unsigned y0 = DigitAt(p), y1 = DigitAt(p + 1), y2 = DigitAt(p + 2), y3 = DigitAt(p + 3);
    const unsigned m0 = DigitAt(p + 5), m1 = DigitAt(p + 6);
    const unsigned d0 = DigitAt(p + 8), d1 = DigitAt(p + 9);
    if (p[4] != '-' || p[7] != '-' || std::max({y0, y1, y2, y3, m0, m1, d0, d1}) > 9) {
        return false;
    }
    date.year = static_cast<int>(y0 * 1000 + y1 * 100 + y2 * 10 + y3);
    date.month = static_cast<int>(m0 * 10 + m1);
    date.day = static_cast<int>(d0 * 10 + d1);
    if (date.month < 1 || date.month > 12 || date.day < 1 ||
        (date.year < 1 || (date.year == 1 && date.month <= 2))) {
        return false;
    }
    if (date.day > kMonthDays[static_cast<size_t>(date.month - 1)] &&
        !(date.month == 2 && date.day == 29 && IsLeapYear(date.year))) {
        return false;
    }
    date.dayNumber = DayNumber(date.year, date.month, date.day);
    return true;
}

constexpr int kEarliestArrivalDay = DayNumber(2016, 7, 1);
static_assert(MakeDate(2016, 7, 1) == kEarliestArrival);

// Two decimal digits of 0 to 99.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The powers of ten that DecimalLength compares with; 0 in place of 1, so that 0 has a digit.
constexpr std::array<std::uint32_t, 9> kDigitLimits{0,      10,      100,      1000,     10000,
                                                    100000, 1000000, 10000000, 100000000};

// How many decimal digits a whole number below 100,000,000 has: its count of bits gives the
// digits or one more (1233 / 4096 is just above log10(2)), and one comparison tells which.
std::size_t DecimalLength(std::uint32_t value) {
    const auto estimate = static_cast<std::size_t>((std::bit_width(value) * 1233) >> 12);
    return estimate + 1 - static_cast<std::size_t>(value < kDigitLimits[estimate]);
}

// A whole number below 100,000,000 in decimal digits: all eight put together, the leading
// zeros then left out. `out` has room for eight characters. The digits are gathered in a
// register and stored at once: stored two by two and read back as eight, they would wait for
// the stores to finish.
char* WriteNumber(char* out, std::uint32_t value) {
    const std::array<std::uint32_t, 4> pairs{value / 1000000, value / 10000 % 100,
                                             value / 100 % 100, value % 100};
    const std::size_t length = DecimalLength(value);
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t digits = 0;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            std::uint16_t pair = 0;
            std::memcpy(&pair, &kDigitPairs[2 * pairs[i]], 2);
            digits |= std::uint64_t{pair} << (16 * i);
        }
        digits >>= 8 * (8 - length); // the first characters are the lowest bytes
        std::memcpy(out, &digits, 8);
    } else {
        char digits[8];
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            std::memcpy(digits + 2 * i, &kDigitPairs[2 * pairs[i]], 2);
        }
        std::memcpy(out, digits + 8 - length, length);
    }
    return out + length;
}

} // namespace

char* BatchQuote::WritePlainQuote(std::string_view text, char* out, RateRule rule,
                                  const char*& next) {
    // The shortest such line: "1,1,2016-07-01,2016-07-02".
    constexpr std::ptrdiff_t kShortest = 25;
    constexpr std::ptrdiff_t kDatesLength = 21;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    if (end - begin < kShortest) {
        return nullptr;
    }
    const char* p = begin;
    int category = 0;
    int persons = 0;
    if (!ReadPlainNumber(p, 2, category) || !ReadPlainNumber(p, 3, persons) ||
        end - p < kDatesLength || p[10] != ',') {
        return nullptr;
    }
    PlainDate arrival;
    PlainDate departure;
    if (!ReadPlainDate(p, arrival) || !ReadPlainDate(p + 11, departure)) {
        return nullptr;
    }
    const char* const lineEnd = p + kDatesLength;
    if (lineEnd == end) {
        next = end;
    } else if (*lineEnd == '\n') {
        next = lineEnd + 1;
    } else if (*lineEnd == '\r' && (lineEnd + 1 == end || lineEnd[1] == '\n')) {
        next = lineEnd + 1 == end ? end : lineEnd + 2;
    } else {
        return nullptr;
    }

    // What ValidateStayInput checks, on the day numbers; a stay it refuses is left to the
    // general path, which writes why.
    const std::int32_t nights = departure.dayNumber - arrival.dayNumber;
    if (!IsValidCategory(category) || persons < 1 || persons > kMaxPersons || nights < 1 ||
        nights > kMaxNights || arrival.dayNumber < kEarliestArrivalDay) {
        return nullptr;
    }
    // Under the original table RateOn and ComputeTaxQuoteUnder take the category's rate from
    // this same table.
    const float rate = rule == RateRule::OriginalTable
                           ? kOriginalRates[static_cast<std::size_t>(category)].rate
                           : RateOn(rule, category, arrival.Calendar())->rate;
    if (!(rate > 0.0f)) {
        return nullptr;
    }
    const TaxQuote quote =
        rule == RateRule::OriginalTable
            ? ComputeTaxQuote(arrival.Calendar(), departure.Calendar(), rate, persons)
            : ComputeScheduledTaxQuote(arrival.Calendar(), departure.Calendar(), category, persons);

    // The line is 25 to 28 bytes: two copies of 16 that overlap.
    const auto lineLength = static_cast<size_t>(lineEnd - begin);
    std::memcpy(out, begin, 16);
    std::memcpy(out + lineLength - 16, begin + lineLength - 16, 16);
    out += lineLength;
    *out++ = ',';
    out = WriteNumber(out, static_cast<std::uint32_t>(quote.nights));
    *out++ = ',';
    out = quote.bruto.Write(out);
    *out++ = ',';
    out = quote.iva.Write(out);
    *out++ = ',';
    out = quote.total.Write(out);
    *out++ = ',';
    *out++ = '\n';
    return out;
}
