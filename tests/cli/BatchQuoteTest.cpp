// The batch's usual line is answered by a path of its own; any line must get the same text
// whichever path answers it.
#include "cli/BatchQuote.h"

#include "core/Amounts.h"
#include "core/Dates.h"
#include "core/RateSchedule.h"
#include "core/TaxQuote.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The quote of a stay put together from the tax routines and the amounts' own formatting.
std::string ExpectedQuote(const std::string& line, RateRule rule, EstablishmentCategory category,
                          std::int32_t persons, CalendarDate arrival, CalendarDate departure) {
    // The expected line is the input followed by the nights, the three amounts and an empty
    // message field, e.g. "1,2,2016-07-10,2016-07-17" gives
    // "1,2,2016-07-10,2016-07-17,7,28.00,2.80,30.80," and a newline.
    const TaxQuote quote = ComputeTaxQuoteUnder(rule, arrival, departure, category, persons);
    return line + "," + std::to_string(quote.nights) + "," + FormatAmount(quote.bruto.Stored()) +
           "," + FormatAmount(quote.iva.Stored()) + "," + FormatAmount(quote.total.Stored()) +
           ",\n";
}

// Every arrival day from the first the tax knows to 2040, with every category, persons of one to
// three digits and stays that reach across the seasons, the new year and 1 January 2018, each
// line ending in "\n", "\r\n" or nothing.
TEST(BatchQuote, UsualLinesOfEveryDayAreQuotedAsTheTaxRoutinesQuoteThem) {
    // Picked by day % 6; 999 is the largest count the quote accepts, as the other test's "1000"
    // case shows.
    constexpr std::array<std::int32_t, 6> kPersons{1, 2, 7, 40, 512, 999};
    // Picked by day % 5; the fifth slot is never used as it stands, since day % 5 == 4 takes the
    // varying stay below instead.
    constexpr std::array<std::int32_t, 5> kNights{1, 8, 9, 61, 180};
    constexpr std::array<std::string_view, 3> kEndings{"\n", "\r\n", ""};
    const CalendarDate first = MakeDate(2016, 7, 1);
    // Counted up to 2041-01-01, excluded, so the last arrival tried is 2040-12-31.
    const int days = CountNights(first, MakeDate(2041, 1, 1));
    int mismatches = 0;
    for (const RateRule rule : {RateRule::OriginalTable, RateRule::InForceEachNight}) {
        // The count of mismatches is shared by both rules, so after ten failures the second rule's
        // loop ends at once as well; this keeps the output short.
        for (int day = 0; day < days && mismatches < 10; ++day) {
            const CalendarDate arrival = AddDays(first, day);
            // Cycles through 0 to 18, and this test requires the usual path to accept every one of
            // them.
            const EstablishmentCategory category = day % 19;
            const std::int32_t persons = kPersons[static_cast<std::size_t>(day % 6)];
            // Every fifth day gets a stay of 1 + day % 180 nights, from 1 to 180: day 4 gives 5
            // nights, day 179 gives 180.
            const std::int32_t nights =
                day % 5 == 4 ? 1 + day % 180 : kNights[static_cast<std::size_t>(day % 5)];
            const CalendarDate departure = AddDays(arrival, nights);
            const std::string line = std::to_string(category) + "," + std::to_string(persons) +
                                     "," + FormatIsoDate(arrival) + "," + FormatIsoDate(departure);
            const std::string expected =
                ExpectedQuote(line, rule, category, persons, arrival, departure);

            // The ending cycles with day % 3, independently of the persons' and nights' cycles, so
            // each ending meets many combinations.
            const std::string text =
                line + std::string(kEndings[static_cast<std::size_t>(day % 3)]);
            // The output buffer is kPlainQuoteRoom bytes; WritePlainQuote returns the end of what
            // it wrote, or null when it declines the line, and sets next to where the following
            // line starts.
            std::string written(BatchQuote::kPlainQuoteRoom, '\0');
            const char* next = nullptr;
            const char* end = BatchQuote::WritePlainQuote(text, written.data(), rule, next);
            if (end == nullptr) {
                ++mismatches;
                ADD_FAILURE() << "not answered as a usual line: " << line;
                continue;
            }
            // Trimmed to the bytes actually written before comparing.
            written.resize(static_cast<std::size_t>(end - written.data()));
            // next must lie past the whole text, its ending included; with no ending it is the
            // text's end.
            if (written != expected || next != text.data() + text.size()) {
                ++mismatches;
                ADD_FAILURE() << "got " << written << "expected " << expected;
            }
        }
    }
}

// Lines near the usual one's limits: the text is the same whichever path answers, and the
// usual path answers only what it can.
TEST(BatchQuote, LinesBesideTheUsualOneGetTheSameText) {
    struct Case {
        std::string_view line;
        bool usual;
        std::string_view expected;
    };
    // The same quote is reached through different texts: "018,007,..." is declined by the usual
    // path, yet "18,007,..." is taken, and both give 49.00, 4.90 and 53.90.
    const Case cases[] = {
        {"1,2,2016-07-10,2016-07-17", true, "1,2,2016-07-10,2016-07-17,7,28.00,2.80,30.80,"},
        {"018,007,2016-07-10,2016-07-17", false,
         "018,007,2016-07-10,2016-07-17,7,49.00,4.90,53.90,"},
        {"18,007,2016-07-10,2016-07-17", true, "18,007,2016-07-10,2016-07-17,7,49.00,4.90,53.90,"},
        {"1,+3,2016-07-10,2016-07-17", false, "1,+3,2016-07-10,2016-07-17,7,42.00,4.20,46.20,"},
        {"1, 3,2016-07-10,2016-07-17", false, "1, 3,2016-07-10,2016-07-17,7,42.00,4.20,46.20,"},
        {"1,0,2016-07-10,2016-07-17", false,
         "1,0,2016-07-10,2016-07-17,,,,,Ingresar número de personas. No puede estar en blanco."},
        {"1,1000,2016-07-10,2016-07-17", false,
         "1,1000,2016-07-10,2016-07-17,,,,,Número de personas máximo 999."},
        {"19,2,2016-07-10,2016-07-17", false,
         "19,2,2016-07-10,2016-07-17,,,,,Seleccionar establecimiento."},
        {"1,2,2016-06-30,2016-07-17", false,
         "1,2,2016-06-30,2016-07-17,,,,,Fecha llegada tiene que ser mínimo 01/07/2016. "},
        {"1,2,2016-07-01,2016-12-28", true, "1,2,2016-07-01,2016-12-28,180,319.00,31.90,350.90,"},
        {"1,2,2016-07-01,2016-12-29", false,
         "1,2,2016-07-01,2016-12-29,,,,,"
         "Error en las fechas. El rango no puede ser mayor de 180 días."},
        {"1,2,2016-07-17,2016-07-10", false,
         "1,2,2016-07-17,2016-07-10,,,,,"
         "Error en las fechas. Por favor seleccionar fechas correctas."},
        {"1,2,2020-02-29,2020-03-02", true, "1,2,2020-02-29,2020-03-02,2,4.00,0.40,4.40,"},
        {"1,2,2017-02-29,2017-03-02", false,
         "1,2,2017-02-29,2017-03-02,,,,,línea 7: fecha de llegada no válida (AAAA-MM-DD)"},
        {"1,2,2100-02-28,2100-03-01", true, "1,2,2100-02-28,2100-03-01,1,2.00,0.20,2.20,"},
        {"1,2,2100-02-28,2100-02-29", false,
         "1,2,2100-02-28,2100-02-29,,,,,línea 7: fecha de salida no válida (AAAA-MM-DD)"},
        {"1,2,2400-02-29,2400-03-01", true, "1,2,2400-02-29,2400-03-01,1,2.00,0.20,2.20,"},
        {"1,2,2016-04-31,2016-05-02", false,
         "1,2,2016-04-31,2016-05-02,,,,,línea 7: fecha de llegada no válida (AAAA-MM-DD)"},
        {"1,2,2016-00-10,2016-07-17", false,
         "1,2,2016-00-10,2016-07-17,,,,,línea 7: fecha de llegada no válida (AAAA-MM-DD)"},
        {"1,2,2016-13-10,2016-07-17", false,
         "1,2,2016-13-10,2016-07-17,,,,,línea 7: fecha de llegada no válida (AAAA-MM-DD)"},
        {"1,2,2016-07-00,2016-07-17", false,
         "1,2,2016-07-00,2016-07-17,,,,,línea 7: fecha de llegada no válida (AAAA-MM-DD)"},
        {"1,2,0000-12-31,0001-01-01", false,
         "1,2,0000-12-31,0001-01-01,,,,,Fecha llegada tiene que ser mínimo 01/07/2016. "},
        {"1,2,9999-12-30,9999-12-31", true, "1,2,9999-12-30,9999-12-31,1,2.00,0.20,2.20,"},
        {"1,2,2016-07-10,2016-07-17,", false,
         "\"1,2,2016-07-10,2016-07-17,\",,,,,,,,\"línea 7: se esperaban 4 campos "
         "(categoría,personas,llegada,salida) y hay 5\""},
        {"1,2,2016-07-10,2016-07-17x", false,
         "1,2,2016-07-10,2016-07-17x,,,,,línea 7: fecha de salida no válida (AAAA-MM-DD)"},
        {"1,2,\"2016-07-10\",2016-07-17", false,
         "1,2,\"\"\"2016-07-10\"\"\",2016-07-17,,,,,"
         "línea 7: fecha de llegada no válida (AAAA-MM-DD)"},
        {"1,2,2016-07-10,2016-07-17\rx", false,
         "1,2,2016-07-10,\"2016-07-17\rx\",,,,,línea 7: fecha de salida no válida (AAAA-MM-DD)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string out;
        // The line number 7 is what each error message names as "línea 7".
        BatchQuote::AppendQuoteLine(c.line, 7, out);
        EXPECT_EQ(out, std::string(c.expected) + "\n");

        // A second usual line follows each case, so next must stop right after the case's own "\n"
        // and not run into the following line.
        const std::string text = std::string(c.line) + "\n1,2,2016-07-10,2016-07-17\n";
        std::string written(BatchQuote::kPlainQuoteRoom, '\0');
        const char* next = nullptr;
        const char* end = BatchQuote::WritePlainQuote(text, written.data(), {}, next);
        // The usual path must answer exactly the cases marked usual and decline the rest.
        EXPECT_EQ(end != nullptr, c.usual);
        if (end != nullptr) {
            EXPECT_EQ(std::string_view(written.data(), end), std::string(c.expected) + "\n");
            EXPECT_EQ(next, text.data() + c.line.size() + 1);
        }
    }
}

// A line given whole that holds a line break of its own is answered as one line, never as the
// usual line it begins with.
TEST(BatchQuote, ALineWithALineBreakInsideIsNotTheUsualLine) {
    // Each line is given whole to AppendQuoteLine, so any break inside it belongs to the departure
    // field.
    const std::string_view cases[] = {
        "1,2,2016-07-10,2016-07-17\r\n",
        "1,2,2016-07-10,2016-07-17\n",
        "1,2,2016-07-10,2016-07-17\r\r",
    };
    for (const std::string_view line : cases) {
        std::string out;
        BatchQuote::AppendQuoteLine(line, 7, out);
        // The departure starts after "1,2,2016-07-10,", 15 characters; for the "\r\r" line only
        // the first 11 characters are kept, so the last "\r" is not part of the field, while the
        // other two lines keep their whole ending in it.
        const std::string_view departure =
            line.back() == '\r' ? line.substr(15, 11) : line.substr(15);
        // The field holding a break is echoed in quotes, and the line is refused as a bad
        // departure date.
        EXPECT_EQ(out, "1,2,2016-07-10,\"" + std::string(departure) +
                           "\",,,,,línea 7: fecha de salida no válida (AAAA-MM-DD)\n");
    }
}

// Generated lines, usual and not, of every category and beyond, persons written every way,
// arrivals across seasons, years and leap days, stays up to and past the longest: wherever the
// usual line's path answers, it writes what the general path writes, byte for byte, and the
// batch's answer for any line is the general path's.
TEST(BatchQuote, TheUsualPathWritesWhatTheGeneralPathWrites) {
    // Beside 0 to 18 come values out of range, a leading zero, a sign, a space, a letter and an
    // empty field.
    const std::string_view categories[] = {"-1", "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",
                                           "8",  "9",  "10", "11", "12", "13", "14", "15", "16",
                                           "17", "18", "19", "20", "05", "+1", " 1", "x",  ""};
    // Likewise counts at and past the limits, with zeros in front, signs, spaces, a fraction and
    // an empty field.
    const std::string_view persons[] = {"0",   "1",  "2",  "7",  "99", "512", "999", "1000",
                                        "007", "+3", " 3", "3 ", "-2", "",    "2.5"};
    const CalendarDate arrivals[] = {
        MakeDate(2016, 6, 30),  MakeDate(2016, 7, 1),   MakeDate(2016, 10, 31),
        MakeDate(2016, 11, 1),  MakeDate(2017, 4, 30),  MakeDate(2017, 12, 25),
        MakeDate(2017, 12, 31), MakeDate(2018, 1, 1),   MakeDate(2019, 5, 1),
        MakeDate(2020, 2, 28),  MakeDate(2020, 2, 29),  MakeDate(2023, 8, 15),
        MakeDate(2029, 11, 30), MakeDate(2040, 12, 31), MakeDate(2100, 2, 28),
        MakeDate(9999, 12, 1)};
    // -1 and 0 give a departure not after the arrival, and 181 is one night past the longest stay
    // of 180 used in the other tests.
    const std::int32_t nights[] = {-1, 0, 1, 2, 8, 9, 31, 62, 180, 181};
    // Fields whose text the general path echoes as it came: odd dates and odd lines.
    const std::string_view oddLines[] = {
        "1,2,2016-07-10",
        "1,2,2016-07-10,2016-07-17,",
        "1,2,2016-7-10,2016-07-17",
        "1,2,20160710,20160717",
        "1,2,\"2016-07-10\",2016-07-17",
        "1,2,2016-07-10,2016-07-17 ",
        "1;2;2016-07-10;2016-07-17",
        "1,2,2017-02-29,2017-03-02",
        "1,2,2016-07-10,2016-07-1x",
        "Ñandú,2,2016-07-10,2016-07-17",
        "",
        ",,,",
    };

    // 27 categories, 15 counts, 16 arrivals and 10 stays give 64,800 generated lines, before the
    // odd ones are added.
    std::vector<std::string> lines;
    for (const std::string_view category : categories) {
        for (const std::string_view count : persons) {
            for (const CalendarDate arrival : arrivals) {
                for (const std::int32_t stay : nights) {
                    lines.push_back(std::string(category) + "," + std::string(count) + "," +
                                    FormatIsoDate(arrival) + "," +
                                    FormatIsoDate(AddDays(arrival, stay)));
                }
            }
        }
    }
    lines.insert(lines.end(), std::begin(oddLines), std::end(oddLines));

    constexpr std::array<std::string_view, 3> kEndings{"\n", "\r\n", ""};
    long usualAnswers = 0;
    int mismatches = 0;
    for (const RateRule rule : {RateRule::OriginalTable, RateRule::InForceEachNight}) {
        for (std::size_t i = 0; i < lines.size() && mismatches < 10; ++i) {
            const std::string& line = lines[i];
            std::string general;
            // The general path is the reference: the batch's own answer and the usual path's must
            // both match it.
            BatchQuote::AppendGeneralQuoteLine(line, 7, general, rule);
            std::string batch;
            BatchQuote::AppendQuoteLine(line, 7, batch, rule);
            if (batch != general) {
                ++mismatches;
                ADD_FAILURE() << "batch " << batch << "general " << general;
            }

            // Endings follow i % 3, so each ending meets lines of every kind.
            const std::string text = line + std::string(kEndings[i % kEndings.size()]);
            std::string written(BatchQuote::kPlainQuoteRoom, '\0');
            const char* next = nullptr;
            const char* end = BatchQuote::WritePlainQuote(text, written.data(), rule, next);
            // A declined line is no failure here; only what the usual path answers is compared.
            if (end == nullptr) {
                continue;
            }
            // Counted so the final check fails if the usual path declined every line, which would
            // otherwise pass unnoticed.
            ++usualAnswers;
            written.resize(static_cast<std::size_t>(end - written.data()));
            // As in the first test, next must end at the text's end, ending included.
            if (written != general || next != text.data() + text.size()) {
                ++mismatches;
                ADD_FAILURE() << "usual " << written << "general " << general;
            }
        }
    }
    // The usual path answered the usual lines among them.
    EXPECT_GT(usualAnswers, 0);
}

} // namespace
