#pragma once

#include "printing/RegisterListingSource.h"

class CReportDlg;
class QAbstractItemModel;

// The summary dialog as the register listing reads it while printing: the dates of its range
// pickers, the texts of its totals fields, and the headings and cell texts of its list through
// the list's model, so the listing prints exactly what the dialog shows. The dialog must outlive
// it.
class ReportListingSource : public RegisterListingSource {
  public:
    explicit ReportListingSource(const CReportDlg& dialog);

    CalendarDate FromDate() const override;
    CalendarDate ToDate() const override;
    RegisterListingSummary Summary() const override;
    QString ColumnHeading(int column) const override;
    int RowCount() const override;
    QString CellText(int row, int column) const override;

  private:
    const CReportDlg& dialog_;
    const QAbstractItemModel* rows_;
};
