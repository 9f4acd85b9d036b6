/*
 * Tests `CheckEntryExemptions` on exempt counts and notes. A value that cannot be stored (a count
 * above 99, a negative count, a note longer than 200 characters or holding a line break) is
 * refused first. Only then is a note with nobody exempt refused, and that refusal alone carries an
 * empty fault text. A 201-character note with nobody exempt is therefore refused as unstorable.
 */
#include "desk/EntryExemptions.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// What both faces refuse exempt persons by: what cannot be stored, then a supporting text with
// nobody exempt for it to support.
TEST(CheckEntryExemptions, RefusesWhatCannotBeStoredThenANoteWithoutPersons) {
    using Kind = ExemptionsRefusal::Kind;
    struct Case {
        const char* what;
        std::int32_t under16;
        QString note;
        std::optional<Kind> refusal;
    };
    const Case cases[] = {
        {"nobody exempt, no note", 0, "", std::nullopt},
        {"exempt persons with their note", 2, "Cert. 44", std::nullopt},
        {"exempt persons without a note", 1, "", std::nullopt},
        {"a note and nobody exempt", 0, "Cert. 44", Kind::NoteWithoutPersons},
        {"a count beyond 99 with a note", 100, "Cert. 44", Kind::Unstorable},
        {"a negative count and a note", -1, "Cert. 44", Kind::Unstorable},
        {"a note too long", 1, QString(201, u'x'), Kind::Unstorable},
        {"a note too long, nobody exempt", 0, QString(201, u'x'), Kind::Unstorable},
        {"a line break in the note", 1, "a\nb", Kind::Unstorable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StayExemptions exemptions;
        // Only the under-16 reason is set; every other reason keeps the count a new
        // `StayExemptions` starts with.
        exemptions.SetCount(ExemptReason::Under16, c.under16);
        exemptions.note = c.note;
        const auto refusal = CheckEntryExemptions(exemptions);
        ASSERT_EQ(refusal.has_value(), c.refusal.has_value());
        if (refusal) {
            EXPECT_EQ(refusal->kind, *c.refusal);
            EXPECT_EQ(refusal->fault.isEmpty(), *c.refusal == Kind::NoteWithoutPersons);
        }
    }
}

} // namespace
