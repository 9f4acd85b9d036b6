#pragma once

#include "core/Dates.h"
#include "desk/StayReview.h"
#include "register/StayRegister.h"
#include "ui/platform/PlatformDialog.h"

#include <functional>
#include <memory>
#include <optional>

class DatePicker;
class ReportListingSource;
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

  protected:
    bool OnInitDialog() override;

  private:
    void SetUpList();
    void FillEveryStay();
    // False when a statement failed, so the list may lack stays.
    bool ShowSummary(const StayFilter& filter);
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
    // What the dialog shows, as the listing and its files read it.
    std::unique_ptr<ReportListingSource> shown_;
    SummaryFileActions* files_;
    // A filter over a register that has not changed since every stay was read is taken from
    // those stays without reading them again.
    StayReview review_;
};
