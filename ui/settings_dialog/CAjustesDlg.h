#pragma once

#include "ui/platform/PlatformDialog.h"

#include <memory>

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
    // Without parent, the application's active window owns the dialog while it runs.
    explicit CAjustesDlg(QWidget* parent = nullptr);
    ~CAjustesDlg() override;

  protected:
    bool OnInitDialog() override;

  private:
    void OnOK();
    void OnProbar();

    // The controls, named by their role in CAjustesDlg.ui, where their ids are too.
    std::unique_ptr<Ui::CAjustesDlg> ui_;
};
