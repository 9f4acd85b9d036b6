#pragma once

#include "register/RecordId.h"
#include "register/StayExemptions.h"
#include "ui/platform/PlatformDialog.h"

#include <QString>

#include <memory>
#include <optional>

class StayRegister;
struct StoredStay;

namespace Ui {
class CModificarDlg;
}

// The record editor "Modificar registro": shows one stored stay and lets the clerk correct its
// reference, guest name and exempt persons ("Exentos…"); every other value is shown only, and
// the tax is never recomputed.
// Its creator sets the record id and lends it the register before the modal run.
//
// "Guardar" tells the two states apart: disabled while nothing has been typed since opening or
// since the last save (closing ends the dialog at once), enabled after any change of the two
// texts or of the exempt persons (closing asks first). Esc never closes it; it always ends
// cancelled.
class CModificarDlg : public PlatformDialog {
    Q_OBJECT
  public:
    CModificarDlg();
    ~CModificarDlg() override;

    // The id as a list shows it. A text that is no record id reads nothing and saves nothing:
    // the dialog shows empty fields, as for a record deleted in the meantime.
    void SetRecordId(const QString& id) { recordId_ = ParseRecordId(id); }
    // The id a list holds for its row; none reads nothing and saves nothing.
    void SetRecordId(std::optional<RecordId> id) { recordId_ = id; }
    // Borrowed: the editor neither opens nor closes it, and it must outlive the modal run.
    void SetRegister(StayRegister& stays) { register_ = &stays; }

  public slots:
    // "Cerrar" and the close box.
    void reject() override;

  protected:
    bool OnInitDialog() override;

  private:
    void ShowStay(const StoredStay& stay);
    void OnSave();
    void OnTextChanged();
    void OnExentos();
    void ShowExemptions();

    // The controls, named by their role in CModificarDlg.ui, where their ids are too.
    std::unique_ptr<Ui::CModificarDlg> ui_;
    std::optional<RecordId> recordId_;
    StayRegister* register_ = nullptr;
    StayExemptions exemptions_;       // as shown, changed or not
    StayExemptions storedExemptions_; // as the register holds them
    bool paidByNobody_ = false;       // the stay's persons who pay are 0
};
