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
    // The owner's register, asked for each time the dialog reads or changes it.
    using RegisterAccess = std::function<StayRegister&()>;

    explicit CReportDlg(RegisterAccess registerAccess, QWidget* parent = nullptr);
    ~CReportDlg() override;

    // The controls, named by their role in CReportDlg.ui, where their ids are too; for the
    // dialog's own helpers, which include "ui_CReportDlg.h".
    const Ui::CReportDlg& Controls() const { return *ui_; }

  protected:
    bool OnInitDialog() override;

  private:
    void SetUpList();
    void FillEveryStay();
    // False when a statement failed, so the list may lack stays.
    bool ShowSummary(const StayFilter& filter);
    // The selection taken from the stays of every stay read last, while the register still
    // holds just those; none otherwise.
    std::optional<StaySummary> SummaryFromEveryStay(const StayFilter& filter);
    void ForgetEveryStay();
    void ShowTotals(const std::optional<SummaryTotals>& totals);
    void OpenPickerOn(DatePicker* picker, RangeEnd end);
    void OpenPickerOn(DatePicker* picker, const StoredRangeEnd& opening);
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
    // The last complete read of every stay, with the register's mark as it began: shown by the
    // list (everyStayAside_ empty) or kept aside while the list shows a selection. A filter
    // over a register that has not changed since is taken from it without reading it again.
    std::optional<ContentMark> everyStayMark_;
    std::optional<StayList> everyStayAside_;
};
