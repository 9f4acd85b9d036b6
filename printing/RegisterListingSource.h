#pragma once

#include "core/Dates.h"
#include "register/StayColumns.h"

#include <QString>

// The five totals as the summary shows them, amounts with their thousands separators and " €".
struct RegisterListingSummary {
    QString records;
    QString persons;
    QString bruto;
    QString iva;
    QString total;
};

// What the register listing prints, read while it prints: the summary's date range and totals,
// its list's ten column headings and the cell texts of its rows. A list may hold a million rows,
// so cells are asked for one row at a time and never copied up front.
class RegisterListingSource {
  public:
    static constexpr int kColumns = StayColumns::kCount;

    virtual ~RegisterListingSource() = default;

    virtual CalendarDate FromDate() const = 0; // "Desde"
    virtual CalendarDate ToDate() const = 0;   // "Hasta"
    virtual RegisterListingSummary Summary() const = 0;
    virtual QString ColumnHeading(int column) const = 0; // column 0 to 9
    virtual int RowCount() const = 0;
    // The text of one cell as the list shows it; row 0 to RowCount() - 1, column 0 to 9.
    virtual QString CellText(int row, int column) const = 0;
};
