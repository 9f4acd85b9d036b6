/*
 * Checks the establishment block that the printing code builds from the stored settings. Each case
 * writes settings into a fresh test directory, reads them back through EstablishmentForPrinting
 * and compares the whole block. The block is five lines joined by carriage returns: the category,
 * the name, the street, the town and "NIF: " with the tax number.
 */
#include "printing/EstablishmentBlock.h"

#include "settings/SettingsReaders.h"
#include "tests/printing/StoredEstablishment.h"
#include "tests/support/TempDir.h"

#include "tests/support/QStringPrint.h"

#include <gtest/gtest.h>

namespace {

TEST(EstablishmentBlock, FiveLinesFromTheSettings) {
    ScopedTestDirectory dir;
    StoredEstablishment{16, "Hostal Ca'n Peña", "C/ Sant Miquel, 3", "07002 Palma", "B07123456"}
        .Store();
    // Category 16 prints its own description on the first line.
    EXPECT_EQ(EstablishmentBlock(EstablishmentForPrinting(SettingsStore())),
              QStringLiteral("Hostal, pensión, posada, campamento, camping.\rHostal Ca'n Peña\r"
                             "C/ Sant Miquel, 3\r07002 Palma\rNIF: B07123456"));
}

TEST(EstablishmentBlock, UnsetSettingsPrintTheFirstCategoryAndEmptyLines) {
    ScopedTestDirectory dir;
    // With nothing stored, the first line is the table's first category and every other value is
    // empty.
    EXPECT_EQ(EstablishmentBlock(EstablishmentForPrinting(SettingsStore())),
              QStringLiteral("Hotel 5* Gran Lujo\r\r\r\rNIF: "));
}

TEST(EstablishmentBlock, ACategoryOutsideTheTableLeavesTheFirstLineEmpty) {
    // These cover a negative value, the first number past the table and a far larger one.
    for (const int category : {-1, 19, 1000}) {
        ScopedTestDirectory dir;
        SettingsStore settings;
        settings.WriteProfileInt(SettingsKey::TipoHotel, category);
        settings.WriteProfileString(SettingsKey::NombreHotel, "Hotel Sol");
        const QString block = EstablishmentBlock(EstablishmentForPrinting(settings));
        EXPECT_EQ(block, QStringLiteral("\rHotel Sol\r\r\rNIF: ")) << category;
        // An empty category line still counts, so the block keeps five lines for every category.
        EXPECT_EQ(block.split(u'\r').size(), 5) << category;
    }
}

} // namespace
