#pragma once

#include "core/Dates.h"
#include "register/StayRegister.h"
#include "ui/platform/PlatformDialog.h"

#include <functional>
#include <memory>
#include <optional>

class DatePicker;
class StayListModel;
class SummaryFileActions;
class QLineEdit;
class QPushButton;
class QTableView;

namespace Ui {
class CReportDlg;
}

// The summary "Resumen": every stay of the register with its totals, narrowed by "Filtrar" to
// the stays arriving between the two dates (both included) and, when a name is typed, to guest
// names containing it. From its list the clerk reprints, corrects and deletes stays, and
// "Imprimir Listado" prints what the dialog shows; beside it the list goes into a CSV or PDF file
// and its figures per period are shown. It keeps no register of its own: each operation runs on
// the register its owner lends at that moment. Esc never closes it.
class CReportDlg : public PlatformDialog {
    Q_OBJECT
  public:
    // Control ids.
    static constexpr int kFromPicker = 1004;
    static constexpr int kToPicker = 1005;
    static constexpr int kNameEdit = 1026;
    static constexpr int kFiltrarButton = 1010;
    static constexpr int kListadoButton = 1042;
    static constexpr int kRecordsEdit = 1027;
    static constexpr int kPersonsEdit = 1006;
    static constexpr int kBrutoEdit = 1035;
    static constexpr int kIvaEdit = 1008;
    static constexpr int kTotalEdit = 1009;
    static constexpr int kList = 1031;
    static constexpr int kCsvButton = 1043;     // "Exportar CSV…"
    static constexpr int kPdfButton = 1044;     // "Guardar PDF…"
    static constexpr int kPeriodsButton = 1045; // "Por periodos…"

    // The owner's register, asked for each time the dialog reads or changes it.
    using RegisterAccess = std::function<StayRegister&()>;

    explicit CReportDlg(RegisterAccess registerAccess, QWidget* parent = nullptr);
    ~CReportDlg() override;

    // The controls, named by what they hold; their ids are in the dialog's .ui file.
    DatePicker* from() const; // first arrival of the range
    DatePicker* to() const;   // last arrival of the range
    QLineEdit* name() const;  // the name filter
    QPushButton* filtrar() const;
    QPushButton* listado() const; // "Imprimir Listado"
    QLineEdit* records() const;
    QLineEdit* persons() const;
    QLineEdit* bruto() const;
    QLineEdit* iva() const;
    QLineEdit* total() const;
    QTableView* list() const;
    QPushButton* csv() const;     // "Exportar CSV…"
    QPushButton* pdf() const;     // "Guardar PDF…"
    QPushButton* periods() const; // "Por periodos…"

  protected:
    bool OnInitDialog() override;

  private:
    void SetUpList();
    void FillEveryStay();
    void ShowSummary(const StayFilter& filter);
    void ShowTotals(const std::optional<SummaryTotals>& totals);
    void OpenPickerOn(DatePicker* picker, RangeEnd end);
    void OnFilterChanged();
    void OnFiltrar();
    void OnImprimirListado();
    void AfterConfirmedDelete();

    CalendarDate FromDate() const;
    CalendarDate ToDate() const;

    std::unique_ptr<Ui::CReportDlg> ui_;
    RegisterAccess register_;
    StayListModel* stays_;
    SummaryFileActions* files_;
};
