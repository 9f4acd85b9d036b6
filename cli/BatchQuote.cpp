/*
 * Turns one line of a quote batch into one output line: the four input fields echoed, then nights,
 * bruto, iva, total and an error column. AppendQuoteLine first lets WritePlainQuote write the
 * usual line straight into reserved room in `out`, and keeps that only when it answered the whole
 * line. Any other line goes to AppendGeneralQuoteLine, which splits the fields, reads category and
 * dates, and quotes the stay with QuoteStay. A malformed line returns false with a numbered
 * message. A stay that QuoteStay refuses still returns true, with the refusal text in the error
 * column.
 */
#include "cli/BatchQuote.h"

#include "cli/CommandLineValues.h"
#include "core/StayValidation.h"
#include "desk/StayEntry.h"
#include "reports/CsvField.h"
#include "res/StringTable.h"

#include <array>
#include <charconv>
#include <variant>

namespace {

// The input columns; the output echoes exactly this many before its figures.
constexpr size_t kFieldCount = 4;

void AppendField(std::string& out, std::string_view field) {
    AppendCsvField(out, field, ',');
}

void AppendInteger(std::string& out, long value) {
    // 24 bytes hold the 20 characters of the longest 64-bit long, sign included, so to_chars
    // always fits and result.ptr is the end of the digits.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Splits at commas; false when the count is not `kFieldCount`.
bool SplitFields(std::string_view line, std::array<std::string_view, kFieldCount>& fields,
                 size_t& count) {
    // `count` counts every field, even past the fourth, so the message can give the real number.
    // For example, "a,b,c,d,e" stores a to d, sets count 5 and returns false. An empty line is one
    // empty field.
    count = 0;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        const std::string_view field = line.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // Fields past the fourth are counted but not stored, so the array is never overrun.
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
    // Each field is followed by its comma, so the figures start in the fifth column.
    if (count == kFieldCount) {
        for (const std::string_view field : fields) {
            AppendField(out, field);
            out.push_back(',');
        }
    } else {
        // The line as it came, in the first field, so it can be found; the others stay empty.
        AppendField(out, line);
        // The line plus ",,,," makes four columns, the same shape as four echoed fields.
        out.append(",,,,");
    }
}

// Leaves the four figure columns empty and puts "línea N: what" in the error column. It returns
// false so callers can return its result directly.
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

} // namespace

bool BatchQuote::AppendQuoteLine(std::string_view line, long lineNumber, std::string& out,
                                 RateRule rule) {
    // The usual line, unless it holds a line break of its own before its end: a batch never
    // gives one, and the general path answers such a line whole.
    std::string_view withoutCr = line;
    // The trailing CR is dropped only for this check; WritePlainQuote still receives the full
    // line.
    if (!withoutCr.empty() && withoutCr.back() == '\r') {
        withoutCr.remove_suffix(1);
    }
    if (withoutCr.find_first_of("\r\n") == std::string_view::npos) {
        const std::size_t before = out.size();
        // Room is reserved after the existing output, and out.data() is read only after the
        // resize, which may move the buffer.
        out.resize(before + kPlainQuoteRoom);
        const char* next = nullptr;
        if (const char* end = WritePlainQuote(line, out.data() + before, rule, next);
            end != nullptr && next == line.data() + line.size()) {
            out.resize(static_cast<std::size_t>(end - out.data()));
            return true;
        }
        // Drops the reserved bytes so nothing half-written stays before the general answer.
        out.resize(before);
    }
    return AppendGeneralQuoteLine(line, lineNumber, out, rule);
}

bool BatchQuote::AppendGeneralQuoteLine(std::string_view line, long lineNumber, std::string& out,
                                        RateRule rule) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    std::array<std::string_view, kFieldCount> fields;
    size_t count = 0;
    const bool fourFields = SplitFields(line, fields, count);
    // The input is echoed before any check, so even a malformed line shows what was read.
    AppendEchoedInput(out, line, fields, count);
    if (!fourFields) {
        std::string what = "se esperaban 4 campos (categoría,personas,llegada,salida) y hay ";
        AppendInteger(what, static_cast<long>(count));
        return AppendMalformed(out, lineNumber, what);
    }
    // Category, arrival and departure are checked in this order, and only the first failure is
    // reported. Persons are not checked here.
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

    const StayDraft draft{.persons = ReadPersons(fields[1]),
                          .arrival = *arrival,
                          .departure = *departure,
                          .category = *category,
                          .rule = rule};
    const std::variant<QuotedStay, StayInputError> quoted = QuoteStay(draft);
    // A refusal is not a malformed line: it returns true, so it does not fail the batch.
    if (const auto* refusal = std::get_if<StayInputError>(&quoted)) {
        out.append(",,,,");
        AppendField(out, LoadResourceString(RefusalFor(*refusal).textId));
        out.push_back('\n');
        return true;
    }
    const TaxQuote& quote = std::get<QuotedStay>(quoted).quote;
    AppendInteger(out, quote.nights);
    out.push_back(',');
    quote.bruto.AppendTo(out);
    out.push_back(',');
    quote.iva.AppendTo(out);
    out.push_back(',');
    quote.total.AppendTo(out);
    // The final comma leaves the error column empty.
    out.append(",\n");
    return true;
}
