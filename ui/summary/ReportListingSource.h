#pragma once

#include "printing/RegisterListingSource.h"

#include <array>

class DatePicker;
class QAbstractItemModel;
class QLineEdit;
class QWidget;

// The summary dialog as the register listing reads it while printing: the dates of pickers
// 1004 and 1005, the texts of the totals fields 1027, 1006, 1035, 1008 and 1009, and the
// headings and cell texts of list 1031 through its model, so the listing prints exactly what
// the dialog shows. The dialog must outlive it.
class ReportListingSource : public RegisterListingSource {
  public:
    explicit ReportListingSource(const QWidget& dialog);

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
