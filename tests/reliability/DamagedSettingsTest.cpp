// A damaged settings file: every reader falls back to its own default, the start-up's settings
// dialog comes once and its opening stores a category, so the window starts; "Ajustes" then
// writes a sound file over the damage.
#include "settings/SettingsReaders.h"
#include "tests/reliability/ReliabilityFixture.h"
#include "tests/support/ControlById.h"
#include "tests/support/PlatformSkips.h"
#include "tests/support/QStringPrint.h"
#include "tests/support/UserInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>

namespace {

struct DamagedFile {
    const char* name;
    QByteArray contents;
    QString establishmentName; // what the damaged file still gives as "Nombre Hotel"
};

void PrintTo(const DamagedFile& file, std::ostream* out) {
    *out << file.name;
}

QByteArray EveryByte() {
    QByteArray bytes;
    for (int round = 0; round < 4; ++round) {
        for (int byte = 0; byte < 256; ++byte) {
            bytes.append(static_cast<char>((byte * 37 + round) % 256));
        }
    }
    return bytes;
}

const DamagedFile kDamagedFiles[]{
    {"Garbage", "esto no es un fichero de ajustes\n= = =\n[[[\n]]]=\n", ""},
    {"BinaryBytes", EveryByte(), ""},
    {"Empty", "", ""},
    {"CutInTheSectionHeader", "[Sett", ""},
    {"CutInAValue",
     "[Settings]\nNombre%20Hotel=Hotel Sol\nreq_nombre=1\nTipo%20Hotel=", "Hotel Sol"},
    // An open quote takes the rest of the file into the value.
    {"CutInAQuotedValue", "[Settings]\nNombre%20Hotel=\"Hotel\nTipo%20Hotel=1\n",
     "Hotel\nTipo%20Hotel=1\n"},
    {"TextWhereNumbersBelong",
     "[Settings]\nTipo%20Hotel=cinco estrellas\nreq_referencia=s\xc3\xad\nreq_nombre=no\n"
     "imprimir=siempre\nNombre%20Hotel=Hotel Sol\n",
     "Hotel Sol"},
    // 2^32 + 1 and 2^32 would read as 1 and 0 if cut to 32 bits.
    {"NumbersBeyond32Bits",
     "[Settings]\nTipo%20Hotel=4294967297\nreq_referencia=4294967296\nreq_nombre=-4294967296\n"
     "imprimir=99999999999999999999\n",
     ""},
    {"QtValueForms",
     "[Settings]\nTipo%20Hotel=@Rect(1 2 3 4)\nreq_referencia=@Invalid()\n"
     "req_nombre=@ByteArray(0)x\nimprimir=@Variant(\\0\\0\\0\\x7f)\n",
     ""},
    {"Utf16WithByteOrderMark", QByteArray("\xff\xfe[\0S\0e\0t\0t\0i\0n\0g\0s\0]\0\n\0", 24), ""},
};

class DamagedSettingsTest : public StaysWindowTest,
                            public ::testing::WithParamInterface<DamagedFile> {
  protected:
    static QString SettingsFile() { return RawSettings().fileName(); }

    void WriteDamagedFile() {
        QDir().mkpath(QFileInfo(SettingsFile()).path());
        QFile file(SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().contents);
    }

    // What every reader outside the settings dialog gets now: the category at start-up, after
    // "Ajustes" and for printing, the name, and the three switches.
    static QStringList Readers() {
        const SettingsStore store;
        const auto on = [](bool value) { return value ? "on" : "off"; };
        return {QString::number(CategoryAtStartUp(store)),
                QString::number(CategoryAfterSettings(store)),
                QString::number(CategoryForPrinting(store)),
                EstablishmentName(store),
                on(ReferenceRequired(store)),
                on(NameRequired(store)),
                on(PrintReceiptOnSave(store))};
    }
};

TEST_P(DamagedSettingsTest, EveryReaderGetsItsDefaultAndTheWindowStartsAfterOneSettingsDialog) {
    SKIP_ON_WINDOWS("the settings are registry values, not a file that can be damaged");
    WriteDamagedFile();
    const QString name = GetParam().establishmentName;
    EXPECT_EQ(Readers(), QStringList({"-1", "1", "0", name, "on", "on", "on"}));

    int shown = 0;
    Start({[&](QDialog& settings) {
        ++shown;
        EXPECT_EQ(ControlById<QComboBox>(&settings, 1028)->currentIndex(), 1);
        EXPECT_EQ(ControlById<QLineEdit>(&settings, 1027)->text(), name);
        for (const int box : {1025, 1026, 1042}) {
            EXPECT_TRUE(ControlById<QCheckBox>(&settings, box)->isChecked()) << box;
        }
        ClickCancel(settings);
        // Opening the dialog stored a category, so the start-up goes on. Should it not, the
        // damage is taken away so the loop (and the test) can end.
        if (!IsValidCategory(CategoryAtStartUp(SettingsStore()))) {
            ADD_FAILURE() << "no category was stored: the settings dialog would come back";
            QFile::remove(SettingsFile());
            SettingsStore().WriteProfileInt(SettingsKey::TipoHotel, 1);
        }
    }});
    EXPECT_EQ(shown, 1);

    EXPECT_EQ(Label("rateLabel")->text(), "2,00 €");
    EXPECT_EQ(Edit("establishmentEdit")->text(), name.isEmpty() ? "Hotel 5*" : name);
    EXPECT_EQ(Readers(), QStringList({"1", "1", "1", name, "on", "on", "on"}));

    // The switches read as on: an empty reference is refused, a stay is saved and printed.
    ops_.QueueBoxAnswer(BoxAnswer::Ok);
    FillStay("", "Ana", "2");
    Calcular();
    Guardar();
    ASSERT_EQ(ops_.Boxes().size(), 1u);
    EXPECT_EQ(ops_.Boxes()[0].caption, "Referencia requerida");
    FillStay("A-1", "Ana", "2");
    Calcular();
    Guardar();
    EXPECT_EQ(FileRows().size(), 1u);
    EXPECT_EQ(printer_.Printouts().size(), 1u);
}

TEST_P(DamagedSettingsTest, AjustesWritesASoundFileOverTheDamage) {
    SKIP_ON_WINDOWS("the settings are registry values, not a file that can be damaged");
    WriteDamagedFile();
    Start({[](QDialog& settings) { ClickCancel(settings); }});

    ops_.QueueModalScript([](QDialog& settings) {
        ControlById<QComboBox>(&settings, 1028)->setCurrentIndex(16);
        auto* nameEdit = ControlById<QLineEdit>(&settings, 1027);
        nameEdit->setFocus();
        ClearText(nameEdit);
        TypeText(nameEdit, "Hostal Mar");
        ControlById<QCheckBox>(&settings, 1042)->setChecked(false);
        ClickOk(settings);
    });
    Click(ControlById<QAbstractButton>(window_.get(), 32779));

    EXPECT_EQ(Label("rateLabel")->text(), "0,50 €");
    EXPECT_EQ(Edit("establishmentEdit")->text(), "Hostal Mar");
    EXPECT_EQ(Readers(), QStringList({"16", "16", "16", "Hostal Mar", "on", "on", "off"}));
    const QSettings reread(SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(reread.status(), QSettings::NoError);
    EXPECT_EQ(reread.value("Settings/Tipo Hotel").toInt(), 16);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSettingsTest, ::testing::ValuesIn(kDamagedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
