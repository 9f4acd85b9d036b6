#pragma once

#include "printing/RegisterListingSource.h"

#include <array>

class CReportDlg;
class DatePicker;
class QAbstractItemModel;
class QLineEdit;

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
    const DatePicker* from_;
    const DatePicker* to_;
    std::array<const QLineEdit*, 5> totals_; // registros, personas, bruto, iva, total
    const QAbstractItemModel* rows_;
};
