#pragma once

#include "register/StayExemptions.h"
#include "ui/platform/PlatformDialog.h"

#include <cstdint>
#include <memory>
#include <optional>

class QLabel;

namespace Ui {
class CExentosDlg;
}

// "Exentos": the persons of a stay who do not pay the tax, by reason, and the text that
// supports them. Numbers 0 to 99 and up to 200 characters of text; "Aceptar" takes them only
// when they can be stored, "Cancelar" leaves them as they were. Its first line says, as the
// counts change, who pays (the stay's "Personas") and who is exempt.
class CExentosDlg : public PlatformDialog {
    Q_OBJECT
  public:
    explicit CExentosDlg(QWidget* parent = nullptr);
    ~CExentosDlg() override;

    void SetExemptions(const StayExemptions& exemptions);
    // The persons who pay, as "Personas" holds them (none when it holds no number).
    void SetPaying(std::optional<std::int64_t> paying);
    // What the fields hold; after "Aceptar", what was accepted.
    StayExemptions Exemptions() const;

  public slots:
    void accept() override;

  private:
    void ShowPaying();

    std::unique_ptr<Ui::CExentosDlg> ui_;
    std::optional<std::int64_t> paying_;
};

// The persons who pay as "Personas" holds them: none when it holds no number.
std::optional<std::int64_t> PayingPersons(const QString& personsText);

// Shows beside "Personas", once anybody is exempt, who pays and who is exempt, wrapped over
// the label's lines; the supporting text as its tip. Empty while nobody is exempt.
void ShowExemptionsSummary(QLabel* label, std::optional<std::int64_t> paying,
                           const StayExemptions& exemptions);
