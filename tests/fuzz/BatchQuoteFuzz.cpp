// One line of `tasvel-cli quote --batch`: any line gives exactly one CSV record of nine fields,
// the input echoed, and for a stay that can be computed the figures of the per-night rule.
#include "tests/fuzz/FuzzSupport.h"

#include "cli/BatchQuote.h"
#include "core/Amounts.h"
#include "core/Categories.h"
#include "core/StayValidation.h"
#include "core/TaxQuote.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

// One RFC 4180 record ending in "\n" that takes the whole of `text`, or nothing. A field is
// either quoted (with "" for a quote) or holds no quote, comma, CR or LF.
std::optional<Fields> ReadCsvRecord(std::string_view text) {
    Fields fields(1);
    std::size_t i = 0;
    while (true) {
        std::string& field = fields.back();
        if (i < text.size() && text[i] == '"') {
            for (++i;; ++i) {
                if (i >= text.size()) {
                    return std::nullopt;
                }
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field.push_back('"');
                        ++i;
                    } else {
                        ++i;
                        break;
                    }
                } else {
                    field.push_back(text[i]);
                }
            }
        } else {
            for (; i < text.size() && text[i] != ',' && text[i] != '\n'; ++i) {
                if (text[i] == '"' || text[i] == '\r') {
                    return std::nullopt;
                }
                field.push_back(text[i]);
            }
        }
        if (i >= text.size()) {
            return std::nullopt;
        }
        if (text[i] == '\n') {
            return i + 1 == text.size() ? std::optional<Fields>(fields) : std::nullopt;
        }
        if (text[i] != ',') {
            return std::nullopt;
        }
        ++i;
        fields.emplace_back();
    }
}

std::vector<std::string_view> SplitAtCommas(std::string_view line) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t comma = line.find(',', start);
        parts.push_back(line.substr(start, comma - start));
        if (comma == std::string_view::npos) {
            return parts;
        }
        start = comma + 1;
    }
}

std::optional<std::int32_t> WholeInteger(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

bool IsHighSeason(CalendarDate night) {
    const unsigned month = static_cast<unsigned>(night.month());
    return month >= 5 && month <= 10;
}

std::string Cents(std::int64_t cents) {
    return std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") +
           std::to_string(cents % 100);
}

// bruto, iva and total in the batch's form, night by night: a night beginning in November to
// April is charged half, and from the ninth night on half again. Counted in eighths of a euro,
// so nothing is rounded before the cents.
std::vector<std::string> PerNightFigures(CalendarDate arrival, std::int32_t nights, float rate,
                                         std::int32_t persons) {
    const auto halfEuros = static_cast<std::int64_t>(rate * 2); // every rate is a multiple of 0.5
    std::int64_t eighths = 0;
    for (std::int32_t night = 0; night < nights; ++night) {
        eighths += halfEuros * persons * (IsHighSeason(AddDays(arrival, night)) ? 2 : 1) *
                   (night < 8 ? 2 : 1);
    }
    const std::int64_t bruto = (eighths * 25 + 1) / 2; // cents, halves upward
    const std::int64_t iva = (bruto + 5) / 10;
    return {Cents(bruto), Cents(iva), Cents(bruto + iva)};
}

void CheckLine(std::string_view line, long lineNumber) {
    const std::string before = "category,persons,arrival,departure\n";
    std::string out = before;
    const bool wellFormed = BatchQuote::AppendQuoteLine(line, lineNumber, out);
    const std::string report = Show(line) + " -> " + Show(out.substr(before.size()));
    FUZZ_CHECK(out.compare(0, before.size(), before) == 0, report + " changed what was there");
    const std::optional<Fields> record = ReadCsvRecord(std::string_view(out).substr(before.size()));
    FUZZ_CHECK(record && record->size() == 9, report + " is not one record of nine fields");
    const Fields& fields = *record;

    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    const std::vector<std::string_view> parts = SplitAtCommas(line);
    if (parts.size() == 4) {
        for (std::size_t i = 0; i < 4; ++i) {
            FUZZ_CHECK(fields[i] == parts[i], report + " does not echo field " + std::to_string(i));
        }
    } else {
        FUZZ_CHECK(fields[0] == line, report + " does not echo the line");
    }
    const std::optional<std::int32_t> category =
        parts.size() == 4 ? WholeInteger(parts[0]) : std::nullopt;
    const auto arrival = parts.size() == 4 ? ParseIsoDate(parts[2]) : std::nullopt;
    const auto departure = parts.size() == 4 ? ParseIsoDate(parts[3]) : std::nullopt;
    const bool readable = category && arrival && departure;
    FUZZ_CHECK(wellFormed == readable, report);
    if (!readable) {
        const std::string where = "línea " + std::to_string(lineNumber) + ": ";
        FUZZ_CHECK(fields[8].compare(0, where.size(), where) == 0, report);
        FUZZ_CHECK(fields[4].empty() && fields[5].empty() && fields[6].empty() && fields[7].empty(),
                   report);
        return;
    }

    const auto rate = RateForCategory(*category);
    const std::int32_t persons = ReadPersons(parts[1]);
    const std::int32_t nights = CountNights(*arrival, *departure);
    const bool computable = rate && persons >= 1 && persons <= 999 && nights >= 1 &&
                            nights <= 180 && *arrival >= MakeDate(2016, 7, 1);
    if (!computable) {
        FUZZ_CHECK(!fields[8].empty() && fields[8].find("línea") == std::string::npos, report);
        FUZZ_CHECK(fields[4].empty() && fields[5].empty() && fields[6].empty() && fields[7].empty(),
                   report);
        return;
    }
    FUZZ_CHECK(fields[8].empty(), report);
    FUZZ_CHECK(fields[4] == std::to_string(nights), report);
    const std::vector<std::string> expected =
        PerNightFigures(*arrival, nights, rate->rate, persons);
    const TaxQuote quote = ComputeTaxQuote(*arrival, *departure, rate->rate, persons);
    const std::string computed[] = {FormatAmount(quote.bruto.Stored()),
                                    FormatAmount(quote.iva.Stored()),
                                    FormatAmount(quote.total.Stored())};
    for (std::size_t i = 0; i < 3; ++i) {
        FUZZ_CHECK(fields[5 + i] == expected[i] && computed[i] == expected[i],
                   report + ": night by night " + expected[i]);
    }
}

// A line of the usual shape from a few numbers, so most such lines are stays that can be
// computed: any category, persons and arrival near the accepted ranges, up to 190 nights.
std::string ShapedLine(FuzzedDataProvider& data) {
    const auto category = data.ConsumeIntegralInRange<int>(-1, 19);
    const auto persons = data.ConsumeIntegralInRange<int>(-1, 1000);
    const CalendarDate arrival =
        AddDays(MakeDate(2016, 6, 25), data.ConsumeIntegralInRange(0, 4000));
    const CalendarDate departure = AddDays(arrival, data.ConsumeIntegralInRange(-2, 190));
    std::string line = std::to_string(category) + "," + (data.ConsumeBool() ? " " : "") +
                       std::to_string(persons) + "," + FormatIsoDate(arrival) + "," +
                       FormatIsoDate(departure);
    return data.ConsumeBool() ? line + "\r" : line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const long lineNumber = data.ConsumeIntegralInRange<long>(1, 1'000'000'000);
    if (data.ConsumeBool()) {
        CheckLine(ShapedLine(data), lineNumber);
    } else {
        CheckLine(data.ConsumeRemainingBytesAsString(), lineNumber);
    }
    return 0;
}
