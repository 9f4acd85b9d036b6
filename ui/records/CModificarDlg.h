#pragma once

#include "register/RecordId.h"
#include "ui/platform/PlatformDialog.h"

#include <QString>

#include <memory>
#include <optional>

class StayRegister;
struct StoredStay;

class DatePicker;
class QLineEdit;
class QPushButton;

namespace Ui {
class CModificarDlg;
}

// The record editor "Modificar registro": shows one stored stay and lets the clerk correct its
// reference and guest name; every other value is shown only, and the tax is never recomputed.
// Its creator sets the record id and lends it the register before the modal run.
//
// "Guardar" tells the two states apart: disabled while nothing has been typed since opening or
// since the last save (closing ends the dialog at once), enabled after any change of the two
// texts (closing asks first). Esc never closes it; it always ends cancelled.
class CModificarDlg : public PlatformDialog {
    Q_OBJECT
  public:
    // Control ids.
    static constexpr int kReferenceEdit = 1025;
    static constexpr int kNameEdit = 1026;
    static constexpr int kSaveButton = 1024;
    static constexpr int kPersonsEdit = 1006;
    static constexpr int kArrivalPicker = 1004;
    static constexpr int kDeparturePicker = 1005;
    static constexpr int kBrutoEdit = 1007;
    static constexpr int kIvaEdit = 1008;
    static constexpr int kTotalEdit = 1009;
    static constexpr int kIdEdit = 1027;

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
    // The controls, named by what they hold; their ids are in the dialog's .ui file.
    QLineEdit* id() const;
    QLineEdit* reference() const;
    QLineEdit* name() const;
    QLineEdit* persons() const;
    DatePicker* arrival() const;
    DatePicker* departure() const;
    QLineEdit* bruto() const;
    QLineEdit* iva() const;
    QLineEdit* total() const;
    QPushButton* guardar() const;

    void ShowStay(const StoredStay& stay);
    void OnSave();
    void OnTextChanged();

    std::unique_ptr<Ui::CModificarDlg> ui_;
    std::optional<RecordId> recordId_;
    StayRegister* register_ = nullptr;
};
