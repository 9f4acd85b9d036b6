#pragma once

#include "printing/RegisterListingSource.h"

class QAbstractItemModel;

namespace Ui {
class CReportDlg;
}

// The summary dialog as the register listing and the dialog's files read it: the dates of its
// range pickers, the texts of its totals fields, and the headings and cell texts of its list
// through the list's model, so what they make shows exactly what the dialog shows. The dialog's
// controls must outlive it.
class ReportListingSource : public RegisterListingSource {
  public:
    explicit ReportListingSource(const Ui::CReportDlg& controls);

    CalendarDate FromDate() const override;
    CalendarDate ToDate() const override;
    RegisterListingSummary Summary() const override;
    QString ColumnHeading(int column) const override;
    int RowCount() const override;
    QString CellText(int row, int column) const override;

  private:
    // The list's model as it is now (the dialog gives the list its model once it opens).
    const QAbstractItemModel* Rows() const;

    const Ui::CReportDlg& controls_;
};
