#pragma once

#include "register/StayExemptions.h"
#include "ui/platform/PlatformDialog.h"

#include <memory>

class QLineEdit;

namespace Ui {
class CExentosDlg;
}

// "Exentos": the persons of a stay who do not pay the tax, by reason, and the text that
// supports them. Numbers 0 to 99 and up to 200 characters of text; "Aceptar" takes them only
// when they can be stored, "Cancelar" leaves them as they were.
class CExentosDlg : public PlatformDialog {
    Q_OBJECT
  public:
    explicit CExentosDlg(QWidget* parent = nullptr);
    ~CExentosDlg() override;

    void SetExemptions(const StayExemptions& exemptions);
    // What the fields hold; after "Aceptar", what was accepted.
    StayExemptions Exemptions() const;

  public slots:
    void accept() override;

  private:
    std::unique_ptr<Ui::CExentosDlg> ui_;
};

// Shows the exemptions in a one-line field: the reasons written out where they fit, else by
// their short names; the whole summary and the supporting text as its tip.
void ShowExemptionsSummary(QLineEdit* field, const StayExemptions& exemptions);
