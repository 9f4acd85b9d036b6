#include "ui/settings_dialog/CAjustesDlg.h"

#include "core/Categories.h"
#include "register/factory/RegisterFactory.h"
#include "register/factory/RegisterLocation.h"
#include "settings/SettingsReaders.h"
#include "settings/SettingsStore.h"
#include "ui/platform/DialogControls.h"
#include "ui/platform/DialogOps.h"
#include "ui/platform/DialogUnits.h"

#include "ui_CAjustesDlg.h"

#include <QApplication>
#include <QCursor>

namespace {

// Reads a switch for its box. A switch never set yet (-1) shows ticked and is stored as on at
// once, before the user does anything.
void ShowSwitch(SettingsStore& store, const QString& key, int defaultValue, QCheckBox* box) {
    const int value = store.GetProfileInt(key, defaultValue);
    if (value == -1) {
        SetCheck(box, 1);
        store.WriteProfileInt(key, 1);
    } else {
        SetCheck(box, value);
    }
}

} // namespace

CAjustesDlg::CAjustesDlg(QWidget* parent)
    : PlatformDialog(parent), ui_(std::make_unique<Ui::CAjustesDlg>()) {
    ApplyDialogTemplateFont(this);
    ui_->setupUi(this);
    // A plain drop-down: no completion of typed text, as the entries are the only choices.
    ui_->categoryList->setCompleter(nullptr);
    connect(ui_->okButton, &QPushButton::clicked, this, &CAjustesDlg::OnOK);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->testRegisterButton, &QPushButton::clicked, this, &CAjustesDlg::OnProbar);
    // Enter in the dialog is "Aceptar", whichever button had the focus before.
    ui_->testRegisterButton->setAutoDefault(false);
}

CAjustesDlg::~CAjustesDlg() = default;

bool CAjustesDlg::OnInitDialog() {
    SettingsStore store;

    for (EstablishmentCategory category = kFirstCategory; category <= kLastCategory; ++category) {
        ui_->categoryList->addItem(QString::fromUtf8(CategoryText(category)));
    }
    // "Hostal, pensión, posada, campamento, camping." is longer than the box.
    FitComboToLongEntries(ui_->categoryList);

    // Nothing configured yet: the first opening proposes "Hotel 5*" and stores it at once.
    const int category = store.GetProfileInt(SettingsKey::TipoHotel, -1);
    if (category == -1) {
        SetComboSelection(ui_->categoryList, 1);
        store.WriteProfileInt(SettingsKey::TipoHotel, 1);
    } else {
        SetComboSelection(ui_->categoryList, category);
    }

    ui_->nameEdit->setText(store.GetProfileString(SettingsKey::NombreHotel, {}));
    ui_->addressEdit->setText(store.GetProfileString(SettingsKey::Direccion, {}));
    ui_->cityEdit->setText(store.GetProfileString(SettingsKey::Ciudad, {}));
    ui_->taxNumberEdit->setText(store.GetProfileString(SettingsKey::Nif, {}));

    ShowSwitch(store, SettingsKey::ReqReferencia, -1, ui_->referenceRequiredBox);
    ShowSwitch(store, SettingsKey::ReqNombre, 1, ui_->nameRequiredBox);
    ShowSwitch(store, SettingsKey::Imprimir, 1, ui_->printOnSaveBox);
    // Ticked only for the rule the readers apply; a missing value is the original table and
    // is not written until "Aceptar".
    ui_->ratesInForceBox->setChecked(RatesRule(store) == RateRule::InForceEachNight);
    ui_->registerEdit->setText(store.GetProfileString(SettingsKey::Registro));

    MoveFocusTo(ui_->categoryList);
    return false;
}

void CAjustesDlg::OnOK() {
    const QString location = ui_->registerEdit->text().trimmed();
    if (HoldsPassword(location)) {
        // The settings are a plain file (or the registry): a password never goes there.
        Dialogs().ShowMessageBox(this, PasswordRefusal(), QStringLiteral("Registro en servidor"),
                                 BoxStyle::Warning);
        MoveFocusTo(ui_->registerEdit);
        return;
    }
    SettingsStore store;
    const bool registerMoved = location != store.GetProfileString(SettingsKey::Registro).trimmed();
    // No validation: every combination is stored, no category as -1.
    store.WriteProfileInt(SettingsKey::TipoHotel, ComboSelection(ui_->categoryList));
    store.WriteProfileString(SettingsKey::NombreHotel, ui_->nameEdit->text());
    store.WriteProfileString(SettingsKey::Direccion, ui_->addressEdit->text());
    store.WriteProfileString(SettingsKey::Ciudad, ui_->cityEdit->text());
    store.WriteProfileString(SettingsKey::Nif, ui_->taxNumberEdit->text());
    store.WriteProfileInt(SettingsKey::ReqReferencia, GetCheck(ui_->referenceRequiredBox));
    store.WriteProfileInt(SettingsKey::ReqNombre, GetCheck(ui_->nameRequiredBox));
    store.WriteProfileInt(SettingsKey::Imprimir, GetCheck(ui_->printOnSaveBox));
    store.WriteProfileInt(SettingsKey::Tarifas, GetCheck(ui_->ratesInForceBox));
    if (registerMoved) {
        store.WriteProfileString(SettingsKey::Registro, location);
        Dialogs().ShowMessageBox(
            this, QStringLiteral("El programa usará el registro nuevo cuando vuelva a abrirlo."),
            QStringLiteral("Registro en servidor"), BoxStyle::Plain);
    }
    accept();
}

void CAjustesDlg::OnProbar() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const LocationCheck check = CheckRegisterLocation(ui_->registerEdit->text().trimmed());
    QApplication::restoreOverrideCursor();
    Dialogs().ShowMessageBox(this, check.text, QStringLiteral("Registro en servidor"),
                             check.answered ? BoxStyle::Plain : BoxStyle::Warning);
}
