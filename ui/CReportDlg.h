#pragma once

#include "core/Dates.h"
#include "register/RegisterRow.h"
#include "ui/PlatformDialog.h"

#include <functional>
#include <memory>

class DatePicker;
class RegisterDatabase;
class StayListModel;
class SummaryFileActions;
struct Statement;

namespace Ui {
class CReportDlg;
}

// The summary "Resumen": every stay of the register with its totals, narrowed by "Filtrar" to
// the stays arriving between the two dates (both included) and, when a name is typed, to guest
// names containing it. From its list the clerk reprints, corrects and deletes stays, and
// "Imprimir Listado" prints what the dialog shows; beside it the list goes into a CSV or PDF file
// and its figures per period are shown. It keeps no register of its own: each
// statement runs on the register its owner lends at that moment. Esc never closes it.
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
    static constexpr int kGrossEdit = 1035;
    static constexpr int kVatEdit = 1008;
    static constexpr int kTotalEdit = 1009;
    static constexpr int kList = 1031;
    static constexpr int kCsvButton = 1043;     // "Exportar CSV…"
    static constexpr int kPdfButton = 1044;     // "Guardar PDF…"
    static constexpr int kPeriodsButton = 1045; // "Por periodos…"

    // The owner's register, asked for each time a statement runs.
    using RegisterAccess = std::function<RegisterDatabase&()>;

    explicit CReportDlg(RegisterAccess registerAccess, QWidget* parent = nullptr);
    ~CReportDlg() override;

  protected:
    bool OnInitDialog() override;

  private:
    friend RowHandler TotalsFiller(CReportDlg& dialog);

    void SetUpList();
    void FillEveryStay();
    void RunTotals(const Statement& statement);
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

// Sets the picker to the date of a row of one value, read as the register stores dates; a row
// of more values, a NULL or a text that makes no date the picker can show leave it as it was.
RowHandler PickerDateFiller(DatePicker& picker);

// Fills the five totals fields from the row of SelectTotals or SelectTotalsBetween.
RowHandler TotalsFiller(CReportDlg& dialog);
