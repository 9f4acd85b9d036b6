#pragma once

#include "ui/platform/PlatformDialog.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace Ui {
class CAjustesDlg;
}

// The settings dialog "Ajustes - Pernoxa": the establishment's category, name, address,
// postcode and city, tax number, the three switches of the save, which rates apply and where
// the register is (empty: the file; else a PostgreSQL server's connection string, which
// "Probar" tries). It
// reads every value from the settings store when it opens and writes every value back on
// "Aceptar"; "Cancelar", Esc and the close box write nothing.
class CAjustesDlg : public PlatformDialog {
    Q_OBJECT
  public:
    // Control ids.
    static constexpr int kCategoryList = 1028;
    static constexpr int kNameEdit = 1027;
    static constexpr int kAddressEdit = 1039;
    static constexpr int kCityEdit = 1041;
    static constexpr int kTaxNumberEdit = 1040;
    static constexpr int kReferenceRequiredBox = 1025;
    static constexpr int kNameRequiredBox = 1026;
    static constexpr int kPrintOnSaveBox = 1042;
    static constexpr int kRatesInForceBox = 1043;
    static constexpr int kRegisterEdit = 1044;
    static constexpr int kTestRegisterButton = 1045;

    // Without parent, the application's active window owns the dialog while it runs.
    explicit CAjustesDlg(QWidget* parent = nullptr);
    ~CAjustesDlg() override;

  protected:
    bool OnInitDialog() override;

  private:
    // The controls, named by what they hold; their ids are in the dialog's .ui file.
    QComboBox* categoryList() const;
    QLineEdit* name() const;
    QLineEdit* address() const;
    QLineEdit* city() const;      // postcode and city
    QLineEdit* taxNumber() const; // NIF
    QCheckBox* referenceRequired() const;
    QCheckBox* nameRequired() const;
    QCheckBox* printOnSave() const;
    QCheckBox* ratesInForce() const;
    QLineEdit* registerLocation() const; // empty, or a server's connection string

    void OnOK();
    void OnProbar();

    std::unique_ptr<Ui::CAjustesDlg> ui_;
};
