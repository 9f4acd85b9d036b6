/*
 * Tests how a stay's entry is judged and quoted. QuoteStay turns a StayDraft into either the first
 * StayInputError it meets or a QuotedStay, whose Record() is the row to be saved.
 * MissingRequiredField checks a draft against the settings, reference before name. Draft builds
 * every draft these tests use. Quoted amounts are checked against the core ComputeTaxQuote at the
 * first table's rate, or against a night-by-night figure worked out by hand.
 */
#include "desk/StayEntry.h"
#include "tests/support/MoneyValues.h"

#include "settings/SettingsStore.h"
#include "tests/support/TaxLawByHand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <variant>

namespace {

// The reference and name are fixed so that the saved row can be checked against "R-7" and "Ana".
// Exempt guests are all counted as Under16.
StayDraft Draft(EstablishmentCategory category, std::int32_t persons, CalendarDate arrival,
                CalendarDate departure, std::int32_t exempt = 0) {
    StayDraft draft{.reference = QStringLiteral("R-7"),
                    .name = QStringLiteral("Ana"),
                    .persons = persons,
                    .arrival = arrival,
                    .departure = departure,
                    .category = category};
    // This is set even when the count is zero, so every draft carries the same exemption entry
    // that the record is compared with.
    draft.exemptions.SetCount(ExemptReason::Under16, exempt);
    return draft;
}

// Every check the form and the command line refuse a stay by, in the order they run: the first
// failing one is told.
TEST(QuoteStay, RefusesTheFirstCheckAStayFails) {
    struct Case {
        const char* what;
        StayDraft draft;
        StayInputError refusal;
    };
    const CalendarDate july = MakeDate(2016, 7, 10);
    // Order matters here: "no category before no persons" also has zero persons and no night, yet
    // it must report NoCategory. An exempt guest does not make up for a negative count of persons.
    const Case cases[] = {
        {"no category", Draft(-1, 2, july, AddDays(july, 7)), StayInputError::NoCategory},
        {"category out of range", Draft(19, 2, july, AddDays(july, 7)), StayInputError::NoCategory},
        {"no category before no persons", Draft(-1, 0, july, july), StayInputError::NoCategory},
        {"nobody pays, nobody exempt", Draft(1, 0, july, AddDays(july, 7)),
         StayInputError::PersonsMissing},
        {"negative persons with someone exempt", Draft(1, -1, july, AddDays(july, 7), 1),
         StayInputError::PersonsMissing},
        {"a thousand persons", Draft(1, 1000, july, AddDays(july, 7)),
         StayInputError::PersonsTooMany},
        {"181 nights", Draft(1, 2, july, AddDays(july, 181)), StayInputError::RangeTooLong},
        {"no night", Draft(1, 2, july, july), StayInputError::DatesNotOrdered},
        {"departure first", Draft(1, 2, july, AddDays(july, -3)), StayInputError::DatesNotOrdered},
        {"before the tax began", Draft(1, 2, MakeDate(2016, 6, 30), july),
         StayInputError::ArrivalTooEarly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto quoted = QuoteStay(c.draft);
        // An assert rather than an expect, so that std::get is never reached on the other
        // alternative.
        ASSERT_TRUE(std::holds_alternative<StayInputError>(quoted));
        EXPECT_EQ(std::get<StayInputError>(quoted), c.refusal);
    }
}

// The figures under each rule as worked out by hand, the rate stored being the arrival night's,
// and the row saved carrying the draft whole.
TEST(QuoteStay, QuotesAtTheRateInForceAndSavesTheDraftAsGiven) {
    struct Case {
        EstablishmentCategory category;
        std::int32_t persons;
        CalendarDate arrival;
        std::int32_t nights;
        std::int32_t exempt;
    };
    // The last case has nobody paying but three exempt, so it is quoted. Compare "nobody pays,
    // nobody exempt", which the refusal test rejects. The 180-night stay sits one night under the
    // 181 that is refused.
    const Case cases[] = {
        {1, 2, MakeDate(2016, 7, 10), 7, 0},    // high season, first table
        {18, 7, MakeDate(2016, 11, 20), 12, 0}, // low season, past the eighth night
        {0, 3, MakeDate(2017, 12, 28), 9, 0},   // across the new table's first night
        {5, 1, MakeDate(2018, 4, 25), 180, 2},  // every season, the longest stay
        {9, 0, MakeDate(2024, 2, 28), 3, 3},    // nobody pays: everybody exempt
    };
    for (const Case& c : cases) {
        const StayDraft original =
            Draft(c.category, c.persons, c.arrival, AddDays(c.arrival, c.nights), c.exempt);
        // Both rules start from the same copy of the original draft, so the rule is the only thing
        // that differs between the two quotes.
        for (const RateRule rule : {RateRule::OriginalTable, RateRule::InForceEachNight}) {
            SCOPED_TRACE(testing::Message()
                         << "category " << c.category << ", arrival " << FormatIsoDate(c.arrival)
                         << ", in force " << (rule == RateRule::InForceEachNight));
            StayDraft draft = original;
            draft.rule = rule;
            const auto quoted = QuoteStay(draft);
            ASSERT_TRUE(std::holds_alternative<QuotedStay>(quoted));
            const QuotedStay& stay = std::get<QuotedStay>(quoted);

            // The first table is the core's quote at the category's rate; the law in force is
            // worked out night by night.
            const float originalRate = kOriginalRates[static_cast<std::size_t>(c.category)].rate;
            // This is worked out once per rule pass but used only under InForceEachNight. Its rate
            // is the arrival night's rate.
            const HandQuote hand = LawNightByNight(c.category, c.persons, c.arrival, c.nights);
            const bool inForce = rule == RateRule::InForceEachNight;
            // Under OriginalTable the expected bruto is the core quote at the category's
            // first-table rate. Under the law in force it is the hand figure converted with Euros.
            const Money bruto =
                inForce
                    ? Euros(hand.bruto)
                    : ComputeTaxQuote(c.arrival, draft.departure, originalRate, c.persons).bruto;
            EXPECT_EQ(stay.quote.nights, c.nights);
            EXPECT_EQ(stay.quote.bruto, bruto);
            // IVA is not worked out by hand, only required to make up the difference between bruto
            // and total.
            EXPECT_EQ(stay.quote.total, stay.quote.bruto + stay.quote.iva);
            EXPECT_EQ(stay.arrivalRate.rate, inForce ? hand.rate : originalRate);

            const StayRecord record = stay.Record();
            EXPECT_EQ(record.ref, QStringLiteral("R-7"));
            EXPECT_EQ(record.nombre, QStringLiteral("Ana"));
            EXPECT_EQ(record.llegada, c.arrival);
            EXPECT_EQ(record.salida, draft.departure);
            EXPECT_EQ(record.pax, c.persons);
            // The stored price is the arrival night's rate, even when the nights after it were
            // taxed at another rate.
            EXPECT_EQ(record.precio, stay.arrivalRate.rate);
            EXPECT_EQ(record.bruto, stay.quote.bruto);
            EXPECT_EQ(record.iva, stay.quote.iva);
            EXPECT_EQ(record.total, stay.quote.total);
            EXPECT_EQ(record.exemptions, draft.exemptions);
        }
    }
}

// The fields the settings require are looked for in the draft: the reference first.
TEST(MissingRequiredField, LooksAtTheDraftsReferenceThenName) {
    struct Case {
        QString reference;
        QString name;
        std::optional<RequiredField> missing;
    };
    // Both fields empty reports Reference, because the reference is looked at first.
    const Case cases[] = {
        {"", "", RequiredField::Reference},
        {"R", "", RequiredField::Name},
        {"", "Ana", RequiredField::Reference},
        {"R", "Ana", std::nullopt},
    };
    // Declared before the settings store, so the directory is destroyed after the store.
    ScopedTestDirectory directory;
    const SettingsStore settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference.toStdString() + "/" + c.name.toStdString());
        StayDraft draft;
        draft.reference = c.reference;
        draft.name = c.name;
        const auto missing = MissingRequiredField(settings, draft);
        // An assert, so missing-> is dereferenced only when a field was reported.
        ASSERT_EQ(missing.has_value(), c.missing.has_value());
        if (missing) {
            EXPECT_EQ(missing->field, *c.missing);
        }
    }
}

} // namespace
