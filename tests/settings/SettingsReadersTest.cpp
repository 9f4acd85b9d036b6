/*
 * Checks, in one table, what each settings reader makes of the value stored under its key in
 * section "Settings": its default when the key is missing, what it keeps as stored, and what it
 * does with text that is not a number. Every reader is wrapped in a lambda that returns a
 * QVariant, so readers of categories, texts, flags and rate rules fit in one vector and compare
 * against one expected column. Each case runs under its own ScopedTestDirectory. It writes its raw
 * value behind the store's back through RawSettings, then reads it through a new SettingsStore.
 */
#include "settings/SettingsReaders.h"

#include "tests/support/RawSettings.h"
#include "tests/support/TempDir.h"

#include <QSettings>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// One reader facing one stored value (none: the key is missing), and what it makes of it.
struct ReaderCase {
    // The case's label, streamed into the failure message so a failing row can be found in the
    // table.
    const char* reader;
    // The reader under test, adapted so its result arrives as a QVariant and compares with plain
    // values such as -1, true or a text.
    std::function<QVariant(const SettingsStore&)> read;
    QString key;
    // Nothing stored leaves the key absent. A string here stands for damaged storage, as in
    // "Hotel" for a category or "1.0" for the print flag.
    std::optional<QVariant> stored;
    QVariant expected;
};

// Takes the category reader as a function pointer, so the three category readers share one
// conversion of their result to a QVariant.
QVariant Category(EstablishmentCategory (*reader)(const SettingsStore&), const SettingsStore& s) {
    return reader(s);
}

const auto kAtStartUp = [](const SettingsStore& s) { return Category(CategoryAtStartUp, s); };
const auto kAfterSettings = [](const SettingsStore& s) {
    return Category(CategoryAfterSettings, s);
};
const auto kForPrinting = [](const SettingsStore& s) { return Category(CategoryForPrinting, s); };
const auto kName = [](const SettingsStore& s) { return QVariant(EstablishmentName(s)); };
const auto kReference = [](const SettingsStore& s) { return QVariant(ReferenceRequired(s)); };
const auto kNameRequired = [](const SettingsStore& s) { return QVariant(NameRequired(s)); };
const auto kPrint = [](const SettingsStore& s) { return QVariant(PrintReceiptOnSave(s)); };
// Builds a reader for one QString field of the printed establishment. For example,
// kPrinted(&Establishment::address) reads EstablishmentForPrinting(s).address, so each printed
// field is checked against the key it comes from.
const auto kPrinted = [](QString Establishment::*field) {
    return [field](const SettingsStore& s) { return QVariant(EstablishmentForPrinting(s).*field); };
};
// Reduces the rate rule to a flag that is true only for InForceEachNight. Missing, 0, 2 and
// unreadable values must all come out false.
const auto kLaw = [](const SettingsStore& s) {
    return QVariant(RatesRule(s) == RateRule::InForceEachNight);
};

const QString kTipo = SettingsKey::TipoHotel;

TEST(SettingsReadersTest, EachReaderHasItsOwnDefaultAndInterpretation) {
    // The three category readers differ only in their default (-1, 1, 0), and each returns an
    // out-of-range number such as 25 unchanged. A damaged value yields the default, not 0. So
    // "1.0" for printing gives true because the default is true, not because it reads as 1.
    const std::vector<ReaderCase> cases{
        // "Tipo Hotel": three readers, three defaults; no reader clamps what is stored.
        {"start-up, missing", kAtStartUp, kTipo, std::nullopt, -1},
        {"start-up, stored", kAtStartUp, kTipo, 16, 16},
        {"start-up, out of range", kAtStartUp, kTipo, 25, 25},
        {"start-up, damaged", kAtStartUp, kTipo, "Hotel", -1},
        {"after settings, missing", kAfterSettings, kTipo, std::nullopt, 1},
        {"after settings, no category chosen", kAfterSettings, kTipo, -1, -1},
        {"after settings, damaged", kAfterSettings, kTipo, "", 1},
        {"printing, missing", kForPrinting, kTipo, std::nullopt, 0},
        {"printing, stored", kForPrinting, kTipo, 18, 18},
        {"printing, damaged", kForPrinting, kTipo, "7x", 0},
        // "Nombre Hotel": empty default; a stored empty text stays empty.
        {"name, missing", kName, SettingsKey::NombreHotel, std::nullopt, ""},
        {"name, spaces kept", kName, SettingsKey::NombreHotel, "  Sol  ", "  Sol  "},
        {"name, empty", kName, SettingsKey::NombreHotel, "", ""},
        // The establishment to print: the category's text, empty outside the table.
        {"printed category, missing", kPrinted(&Establishment::category), kTipo, std::nullopt,
         "Hotel 5* Gran Lujo"},
        {"printed category, stored", kPrinted(&Establishment::category), kTipo, 16,
         "Hostal, pensión, posada, campamento, camping."},
        {"printed category, outside the table", kPrinted(&Establishment::category), kTipo, 19, ""},
        {"printed name", kPrinted(&Establishment::name), SettingsKey::NombreHotel, "Son Ñeco",
         "Son Ñeco"},
        {"printed address, missing", kPrinted(&Establishment::address), SettingsKey::Direccion,
         std::nullopt, ""},
        {"printed address", kPrinted(&Establishment::address), SettingsKey::Direccion,
         "C/ Sant Miquel, 3", "C/ Sant Miquel, 3"},
        {"printed city", kPrinted(&Establishment::city), SettingsKey::Ciudad, "07002 Palma",
         "07002 Palma"},
        {"printed NIF", kPrinted(&Establishment::nif), SettingsKey::Nif, "B07123456",
         "B07123456"},
        // The requirements: on unless exactly 0.
        {"reference, missing", kReference, SettingsKey::ReqReferencia, std::nullopt, true},
        {"reference, off", kReference, SettingsKey::ReqReferencia, 0, false},
        {"reference, 2", kReference, SettingsKey::ReqReferencia, 2, true},
        {"reference, -1", kReference, SettingsKey::ReqReferencia, -1, true},
        {"reference, damaged", kReference, SettingsKey::ReqReferencia, "no", true},
        {"name required, missing", kNameRequired, SettingsKey::ReqNombre, std::nullopt, true},
        {"name required, off", kNameRequired, SettingsKey::ReqNombre, 0, false},
        {"name required, 2", kNameRequired, SettingsKey::ReqNombre, 2, true},
        // Printing: only exactly 1 prints.
        {"print, missing", kPrint, SettingsKey::Imprimir, std::nullopt, true},
        {"print, on", kPrint, SettingsKey::Imprimir, 1, true},
        {"print, off", kPrint, SettingsKey::Imprimir, 0, false},
        {"print, 2", kPrint, SettingsKey::Imprimir, 2, false},
        {"print, -1", kPrint, SettingsKey::Imprimir, -1, false},
        {"print, damaged", kPrint, SettingsKey::Imprimir, "1.0", true},
        // The rates: the law in force on each night only for exactly 1.
        {"rates, missing", kLaw, SettingsKey::Tarifas, std::nullopt, false},
        {"rates, original", kLaw, SettingsKey::Tarifas, 0, false},
        {"rates, the law", kLaw, SettingsKey::Tarifas, 1, true},
        {"rates, 2", kLaw, SettingsKey::Tarifas, 2, false},
        {"rates, damaged", kLaw, SettingsKey::Tarifas, "sí", false},
    };
    // Each case starts from empty storage and writes at most its own key.
    for (const ReaderCase& c : cases) {
        ScopedTestDirectory dir;
        if (c.stored) {
            // The QSettings lives only inside this block; its destruction writes the value out
            // before the store reads it.
            QSettings raw = RawSettings();
            // The store keeps its keys in section "Settings", so the raw key needs that prefix to
            // land where the reader looks.
            raw.setValue("Settings/" + c.key, *c.stored);
        }
        // A new SettingsStore for each case, so the result comes from storage.
        EXPECT_EQ(c.read(SettingsStore()), c.expected) << c.reader;
    }
}

} // namespace
