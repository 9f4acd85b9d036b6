/*
 * Tests SettingsStore against the platform's own storage, reached from outside through
 * RawSettings. It checks where values land (the company and application names, group "Settings"),
 * and that missing or unreadable values yield the caller's default. It also checks that integers
 * and texts round-trip exactly, that reading creates nothing and caches nothing, and that a
 * hand-damaged settings file still reads. The fixture gives every test its own ScopedTestDirectory
 * and a default-constructed store.
 */
#include "settings/SettingsStore.h"

#include "tests/support/PlatformSkips.h"
#include "tests/support/RawSettings.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <limits>

namespace {

// dir_ is declared before store_, so it is constructed first and destroyed last, around the store.
class SettingsStoreTest : public ::testing::Test {
  protected:
    ScopedTestDirectory dir_;
    SettingsStore store_;
};

TEST_F(SettingsStoreTest, LivesUnderTheCompanyAndApplicationInSectionSettings) {
    store_.WriteProfileInt(SettingsKey::TipoHotel, 7);
    store_.WriteProfileString(SettingsKey::Nif, "B07000000");

    QSettings raw = RawSettings();
    // The store writes no other group beside "Settings".
    EXPECT_EQ(raw.childGroups(), QStringList{"Settings"});
    EXPECT_EQ(raw.value("Settings/Tipo Hotel").toInt(), 7);
    EXPECT_EQ(raw.value("Settings/NIF").toString(), "B07000000");
    // The constructor's argument selects the application whose settings are read. "tasvel" sees
    // the 7 written by the default store; "otra" sees nothing and gets its default.
    EXPECT_EQ(SettingsStore("tasvel").GetProfileInt(SettingsKey::TipoHotel, -1), 7);
    EXPECT_EQ(SettingsStore("otra").GetProfileInt(SettingsKey::TipoHotel, -1), -1);
}

TEST_F(SettingsStoreTest, MissingValuesYieldTheCallersDefault) {
    // Two different defaults for the same missing key show that the caller's default is returned
    // as given, not one of the store's own.
    EXPECT_EQ(store_.GetProfileInt(SettingsKey::TipoHotel, -1), -1);
    EXPECT_EQ(store_.GetProfileInt(SettingsKey::TipoHotel, 0), 0);
    EXPECT_EQ(store_.GetProfileString(SettingsKey::Ciudad, "por defecto"), "por defecto");
    EXPECT_EQ(store_.GetProfileString(SettingsKey::Ciudad), "");
    // A read that wrote its default back would leave keys here.
    EXPECT_TRUE(RawSettings().allKeys().isEmpty()) << "reading must not create values";
}

TEST_F(SettingsStoreTest, IntegersRoundTrip) {
    // The int limits show that values pass through storage without narrowing.
    for (const int value :
         {0, 1, -1, 18, 25, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        store_.WriteProfileInt(SettingsKey::ReqNombre, value);
        // The default 123 differs from every value written, so a failed read cannot pass
        // unnoticed.
        EXPECT_EQ(store_.GetProfileInt(SettingsKey::ReqNombre, 123), value);
    }
}

TEST_F(SettingsStoreTest, TextsRoundTripExactly) {
    // Texts that the settings text format treats specially: leading spaces, commas, semicolons,
    // quotes, a leading "@", backslashes, "=", "#", brackets, non-ASCII letters, a tab and a line
    // break.
    const QStringList texts{
        "",
        "  Hotel Sol  ",
        "Hostal, pensión, posada, campamento, camping.",
        "Calle Mayor; 5",
        "\"entre comillas\"",
        "@Variant(nada)",
        "@@",
        "C:\\ruta\\fichero",
        "clave=valor",
        "#no es un comentario",
        "[Settings]",
        "Sóller € ñ ü Ç",
        "\tcon tabulador",
        "dos\nlíneas",
    };
    for (const QString& text : texts) {
        store_.WriteProfileString(SettingsKey::Direccion, text);
        // Read back through a new store, so the text comes from storage and not from store_.
        EXPECT_EQ(SettingsStore().GetProfileString(SettingsKey::Direccion, "otro"), text)
            << text.toStdString();
    }
}

// An empty text must create the key and must hide the caller's default.
TEST_F(SettingsStoreTest, AnEmptyTextIsStoredNotMissing) {
    store_.WriteProfileString(SettingsKey::NombreHotel, "");
    EXPECT_TRUE(RawSettings().contains("Settings/Nombre Hotel"));
    EXPECT_EQ(store_.GetProfileString(SettingsKey::NombreHotel, "por defecto"), "");
}

// The reader exists before both writes and still sees each one, so every Get goes back to storage.
TEST_F(SettingsStoreTest, NothingIsCached) {
    SettingsStore reader;
    EXPECT_EQ(reader.GetProfileInt(SettingsKey::Imprimir, 1), 1);
    store_.WriteProfileInt(SettingsKey::Imprimir, 0);
    EXPECT_EQ(reader.GetProfileInt(SettingsKey::Imprimir, 1), 0);
    {
        // Another copy of the program writes meanwhile.
        QSettings raw = RawSettings();
        raw.setValue("Settings/imprimir", 1);
    }
    // The default 7 differs from the 1 written raw, so the result must come from storage.
    EXPECT_EQ(reader.GetProfileInt(SettingsKey::Imprimir, 7), 1);
}

TEST_F(SettingsStoreTest, UnreadableIntegersYieldTheDefault) {
    // Empty, letters, a fraction, hex, trailing letters, numbers beyond int (one of them one below
    // INT_MIN) and a boolean word. Each is stored as text and must yield -1.
    const QStringList damaged{"",      "abc",         "1.5",         "0x10",
                              "12abc", "99999999999", "-2147483649", "true"};
    for (const QString& value : damaged) {
        {
            QSettings raw = RawSettings();
            raw.setValue("Settings/Tipo Hotel", value);
        }
        EXPECT_EQ(store_.GetProfileInt(SettingsKey::TipoHotel, -1), -1) << value.toStdString();
    }
}

TEST_F(SettingsStoreTest, AHandEditedOrDamagedFileYieldsDefaultsAndReadableTexts) {
    SKIP_ON_WINDOWS("the settings are registry values, not a file edited by hand");
    const QString fileName = RawSettings().fileName();
    // The file may not exist yet, nor its directory.
    QDir().mkpath(QFileInfo(fileName).path());
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Hand-written lines: an encoded key with a non-numeric value, an empty value, spaces around a
    // key and its value, an encoded variant, an "@Invalid()" value, a garbage line with no "=",
    // and a final "NIF" with neither "=" nor a line break.
    file.write("[Settings]\n"
               "Tipo%20Hotel=Hotel 5*\n"
               "req_referencia=\n"
               "req_nombre = 0 \n"
               "imprimir=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x12)\n"
               "Nombre%20Hotel=Hotel Sol, Palma\n"
               "Direccion=@Invalid()\n"
               "\xff\xfe garbage without equals sign\n"
               "NIF");
    file.close();

    EXPECT_EQ(store_.GetProfileInt(SettingsKey::TipoHotel, -1), -1);
    EXPECT_EQ(store_.GetProfileInt(SettingsKey::ReqReferencia, 1), 1);
    // "req_nombre = 0 " still reads as 0, with the spaces around key and value ignored.
    EXPECT_EQ(store_.GetProfileInt(SettingsKey::ReqNombre, 1), 0);
    EXPECT_EQ(store_.GetProfileInt(SettingsKey::Imprimir, 1), 1);
    EXPECT_EQ(store_.GetProfileString(SettingsKey::NombreHotel), "Hotel Sol, Palma");
    // The invalid variant counts as missing, so the caller's "def" comes back.
    EXPECT_EQ(store_.GetProfileString(SettingsKey::Direccion, "def"), "def");
    EXPECT_EQ(store_.GetProfileString(SettingsKey::Nif), "");

    // The store still writes over the damage.
    store_.WriteProfileInt(SettingsKey::TipoHotel, 3);
    // The write replaces the unreadable category, and the new value reads back.
    EXPECT_EQ(store_.GetProfileInt(SettingsKey::TipoHotel, -1), 3);
}

} // namespace
