#pragma once

#include "printing/RegisterListingSource.h"
#include "register/StayList.h"
#include "register/SummaryTotals.h"

// The register listing of stays read into a list, as the summary would show them: the range
// of arrivals its pickers would hold, the totals of its fields and the cells of its list.
class StayListListing : public RegisterListingSource {
  public:
    StayListListing(const StayList& stays, const SummaryTotals& totals, CalendarDate from,
                    CalendarDate to)
        : stays_(stays), totals_(totals), from_(from), to_(to) {}

    CalendarDate FromDate() const override { return from_; }
    CalendarDate ToDate() const override { return to_; }
    RegisterListingSummary Summary() const override {
        return {totals_.registros, totals_.personas, totals_.bruto, totals_.iva, totals_.total};
    }
    QString ColumnHeading(int column) const override {
        return StayList::ColumnHeading(column).toString();
    }
    int RowCount() const override { return static_cast<int>(stays_.RowCount()); }
    QString CellText(int row, int column) const override {
        return stays_.CellText(static_cast<std::size_t>(row), column);
    }

  private:
    const StayList& stays_;
    SummaryTotals totals_;
    CalendarDate from_;
    CalendarDate to_;
};
