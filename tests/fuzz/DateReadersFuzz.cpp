// The date readers: any text is accepted or refused without harm, and an accepted text is an
// existing date that formats back to exactly that text.
#include "tests/fuzz/FuzzSupport.h"

#include "core/Dates.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// A strict reader and the formatter whose output it reads.
struct StrictReader {
    const char* name;
    std::optional<CalendarDate> (*read)(std::string_view);
    std::string (*format)(CalendarDate);
};

const StrictReader kStrictReaders[] = {
    {"ParseIsoDate", ParseIsoDate, FormatIsoDate},
    {"ParseDisplayDate", ParseDisplayDate, FormatDisplayDate},
};

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Whether `text` has the shape of a date (digits where the pattern has "9", the pattern's
// separators elsewhere) and names a day that exists. Year 0000 is a leap year, as in the
// proleptic Gregorian calendar.
bool NamesAnExistingDay(std::string_view text, std::string_view pattern, int dayAt, int monthAt,
                        int yearAt) {
    if (text.size() != pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == '9' ? !digit : text[i] != pattern[i]) {
            return false;
        }
    }
    const auto number = [&](int at, int count) {
        return std::stoi(std::string(text.substr(at, count)));
    };
    const int day = number(dayAt, 2), month = number(monthAt, 2), year = number(yearAt, 4);
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

void CheckStrictReader(const StrictReader& reader, std::string_view text, bool existingDay) {
    const std::optional<CalendarDate> date = reader.read(text);
    const std::string report = std::string(reader.name) + "(" + Show(text) + ")";
    FUZZ_CHECK(date.has_value() == existingDay, report + (existingDay ? " refused" : " accepted"));
    if (!date) {
        return;
    }
    FUZZ_CHECK(date->ok(), report + " gave a date that does not exist");
    FUZZ_CHECK(reader.format(*date) == text, report + " formats back as " + reader.format(*date));
    // The other form of the same day reads back as that day.
    for (const StrictReader& other : kStrictReaders) {
        FUZZ_CHECK(other.read(other.format(*date)) == date,
                   report + " not read back by " + std::string(other.name));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    CheckStrictReader(kStrictReaders[0], text, NamesAnExistingDay(text, "9999-99-99", 8, 5, 0));
    CheckStrictReader(kStrictReaders[1], text, NamesAnExistingDay(text, "99/99/9999", 0, 3, 6));
    // The lenient readers of the dialogs' list cells go here, each with what it promises: never
    // a failure, and an accepted text the date it shows.
    return 0;
}
