/*
 * Tests that StreamedTotals, fed server rows one at a time, gives the same count, persons and
 * three amounts as the server's own sum, or gives no totals so the caller leaves the sum to the
 * server. Summed builds each row with fixed values except pax and the three amounts, adds the rows
 * in order, and turns the result into five display strings, or into one marker string when
 * Totals() is empty. The cases cover exact cent sums, thousands and sign formatting, and every
 * input the stream refuses: nulls, a third decimal, malformed numbers, and an amount or a sum past
 * 64 bits.
 */
#include "register/server/StreamedTotals.h"

#include "register/server/ServerRow.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <vector>

namespace {

// A stay's row as a server sends it, with pax and the three amounts given; null for "\N".
struct StayAmounts {
    // Kept as text so a case can pass malformed numbers; the text "\N" makes the value a null of
    // type Null instead.
    std::string pax, bruto, iva, total;
};

QStringList Summed(const std::vector<StayAmounts>& stays) {
    StreamedTotals totals;
    for (const StayAmounts& stay : stays) {
        using Type = RegisterValueType;
        const auto value = [](Type type, const std::string& text) {
            return text == "\\N" ? ServerValue{Type::Null, {}} : ServerValue{type, text};
        };
        // Ten columns in the server's order: pax goes in the sixth, the fixed rate "2.00" in the
        // seventh, and bruto, iva and total in the last three.
        const std::vector<ServerValue> row{
            {Type::Integer, "1"},       {Type::Text, "R"},          {Type::Text, "Ana"},
            {Type::Text, "2020-01-01"}, {Type::Text, "2020-01-02"}, value(Type::Integer, stay.pax),
            {Type::Real, "2.00"},       value(Type::Real, stay.bruto), value(Type::Real, stay.iva),
            value(Type::Real, stay.total)};
        totals.Add(ServerRow(row));
    }
    const std::optional<SummaryTotals> summed = totals.Totals();
    if (!summed) {
        return {"the server sums them"};
    }
    // Five strings in this order: registros, personas, bruto, iva, total; with no stay personas
    // comes back empty while the amounts show "0,00 €".
    return {summed->registros, summed->personas, summed->bruto, summed->iva, summed->total};
}

// The totals shown are those of the server's own statement over the same stays.
TEST(StreamedTotalsTest, AddsUpAsTheServerSumsOrLeavesItToTheServer) {
    // The same text Summed returns when Totals() is empty, so a case expecting it expects the
    // stream to refuse.
    const QStringList serverSums{"the server sums them"};
    struct Case {
        const char* what;
        std::vector<StayAmounts> stays;
        QStringList shown;
    };
    // Worked case: bruto 1234.50 + 0.5 = 1235.00 shows as "1.235,00 €", iva 999.99 − 0.05 =
    // 999.94, total 1234567.00 − 1000.00 = 1233567.00. Ten amounts of 9999999999999999.99 add up
    // to about 1e17, which counted in cents is past a signed 64-bit integer; the single
    // 99999999999999999.00 is past it on its own.
    const std::vector<Case> cases{
        {"no stay", {}, {"0", "", "0,00 €", "0,00 €", "0,00 €"}},
        {"cents that a binary sum would lose",
         {{"2", "0.10", "0.01", "0.11"}, {"1", "0.20", "0.02", "0.22"}, {"3", "0.30", "0.03", "0.33"}},
         {"3", "6", "0,60 €", "0,06 €", "0,66 €"}},
        {"thousands, a negative amount and one decimal",
         {{"2", "1234.50", "999.99", "1234567.00"}, {"3", "0.5", "-0.05", "-1000.00"}},
         {"2", "5", "1.235,00 €", "999,94 €", "1.233.567,00 €"}},
        {"a negative sum under one euro", {{"1", "-0.05", "0", "-0.05"}},
         {"1", "1", "-0,05 €", "0,00 €", "-0,05 €"}},
        {"the largest two-decimal amounts, many times",
         {{"1", "999999999999.99", "0.00", "0.00"}, {"1", "999999999999.99", "0.00", "0.00"}},
         {"2", "2", "1.999.999.999.999,98 €", "0,00 €", "0,00 €"}},
        {"a null amount", {{"2", "\\N", "0.00", "0.00"}}, serverSums},
        {"null persons", {{"\\N", "1.00", "0.10", "1.10"}}, serverSums},
        {"three decimals", {{"2", "1.005", "0.10", "1.10"}}, serverSums},
        {"no digits", {{"2", "-", "0.10", "1.10"}}, serverSums},
        {"a point with nothing after", {{"2", "1.", "0.10", "1.10"}}, serverSums},
        {"an exponent", {{"2", "1e3", "0.10", "1.10"}}, serverSums},
        {"a sum beyond 64 bits",
         std::vector<StayAmounts>(10, {"1", "9999999999999999.99", "0", "0"}), serverSums},
        {"an amount beyond 64 bits", {{"1", "99999999999999999.00", "0", "0"}}, serverSums},
    };
    // The whole list is compared, so a refusal must give exactly the marker and nothing more.
    for (const Case& c : cases) {
        EXPECT_EQ(Summed(c.stays), c.shown) << c.what;
    }
}

} // namespace
