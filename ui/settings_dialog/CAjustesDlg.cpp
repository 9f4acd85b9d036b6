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
    categoryList()->setCompleter(nullptr);
    connect(ui_->button1, &QPushButton::clicked, this, &CAjustesDlg::OnOK);
    connect(ui_->button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->button1045, &QPushButton::clicked, this, &CAjustesDlg::OnProbar);
    // Enter in the dialog is "Aceptar", whichever button had the focus before.
    ui_->button1045->setAutoDefault(false);
}

CAjustesDlg::~CAjustesDlg() = default;

bool CAjustesDlg::OnInitDialog() {
    SettingsStore store;

    for (EstablishmentCategory category = kFirstCategory; category <= kLastCategory; ++category) {
        categoryList()->addItem(QString::fromUtf8(CategoryText(category)));
    }
    // "Hostal, pensión, posada, campamento, camping." is longer than the box.
    FitComboToLongEntries(categoryList());

    // Nothing configured yet: the first opening proposes "Hotel 5*" and stores it at once.
    const int category = store.GetProfileInt(SettingsKey::TipoHotel, -1);
    if (category == -1) {
        SetComboSelection(categoryList(), 1);
        store.WriteProfileInt(SettingsKey::TipoHotel, 1);
    } else {
        SetComboSelection(categoryList(), category);
    }

    name()->setText(store.GetProfileString(SettingsKey::NombreHotel, {}));
    address()->setText(store.GetProfileString(SettingsKey::Direccion, {}));
    city()->setText(store.GetProfileString(SettingsKey::Ciudad, {}));
    taxNumber()->setText(store.GetProfileString(SettingsKey::Nif, {}));

    ShowSwitch(store, SettingsKey::ReqReferencia, -1, referenceRequired());
    ShowSwitch(store, SettingsKey::ReqNombre, 1, nameRequired());
    ShowSwitch(store, SettingsKey::Imprimir, 1, printOnSave());
    // Ticked only for the rule the readers apply; a missing value is the original table and
    // is not written until "Aceptar".
    ratesInForce()->setChecked(RatesRule(store) == RateRule::InForceEachNight);
    registerLocation()->setText(store.GetProfileString(SettingsKey::Registro));

    MoveFocusTo(categoryList());
    return false;
}

void CAjustesDlg::OnOK() {
    const QString location = registerLocation()->text().trimmed();
    if (HoldsPassword(location)) {
        // The settings are a plain file (or the registry): a password never goes there.
        Dialogs().ShowMessageBox(this, PasswordRefusal(), QStringLiteral("Registro en servidor"),
                                 BoxStyle::Warning);
        MoveFocusTo(registerLocation());
        return;
    }
    SettingsStore store;
    const bool registerMoved = location != store.GetProfileString(SettingsKey::Registro).trimmed();
    // No validation: every combination is stored, no category as -1.
    store.WriteProfileInt(SettingsKey::TipoHotel, ComboSelection(categoryList()));
    store.WriteProfileString(SettingsKey::NombreHotel, name()->text());
    store.WriteProfileString(SettingsKey::Direccion, address()->text());
    store.WriteProfileString(SettingsKey::Ciudad, city()->text());
    store.WriteProfileString(SettingsKey::Nif, taxNumber()->text());
    store.WriteProfileInt(SettingsKey::ReqReferencia, GetCheck(referenceRequired()));
    store.WriteProfileInt(SettingsKey::ReqNombre, GetCheck(nameRequired()));
    store.WriteProfileInt(SettingsKey::Imprimir, GetCheck(printOnSave()));
    store.WriteProfileInt(SettingsKey::Tarifas, GetCheck(ratesInForce()));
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
    const LocationCheck check = CheckRegisterLocation(registerLocation()->text().trimmed());
    QApplication::restoreOverrideCursor();
    Dialogs().ShowMessageBox(this, check.text, QStringLiteral("Registro en servidor"),
                             check.answered ? BoxStyle::Plain : BoxStyle::Warning);
}

QComboBox* CAjustesDlg::categoryList() const {
    return ui_->combo1028;
}

QLineEdit* CAjustesDlg::name() const {
    return ui_->edit1027;
}

QLineEdit* CAjustesDlg::address() const {
    return ui_->edit1039;
}

QLineEdit* CAjustesDlg::city() const {
    return ui_->edit1041;
}

QLineEdit* CAjustesDlg::taxNumber() const {
    return ui_->edit1040;
}

QCheckBox* CAjustesDlg::referenceRequired() const {
    return ui_->check1025;
}

QCheckBox* CAjustesDlg::nameRequired() const {
    return ui_->check1026;
}

QCheckBox* CAjustesDlg::printOnSave() const {
    return ui_->check1042;
}

QCheckBox* CAjustesDlg::ratesInForce() const {
    return ui_->check1043;
}

QLineEdit* CAjustesDlg::registerLocation() const {
    return ui_->edit1044;
}
