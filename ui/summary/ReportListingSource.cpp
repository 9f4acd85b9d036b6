#include "ui/summary/ReportListingSource.h"

#include "ui/platform/DatePicker.h"
#include "ui/records/RecordListActions.h"
#include "ui/summary/CReportDlg.h"

#include <QTableView>
#include <QLineEdit>

ReportListingSource::ReportListingSource(const CReportDlg& dialog)
    : from_(dialog.from()), to_(dialog.to()),
      totals_{dialog.records(), dialog.persons(), dialog.bruto(), dialog.iva(), dialog.total()},
      rows_(dialog.list()->model()) {}

CalendarDate ReportListingSource::FromDate() const {
    return from_->Date();
}

CalendarDate ReportListingSource::ToDate() const {
    return to_->Date();
}

RegisterListingSummary ReportListingSource::Summary() const {
    return {totals_[0]->text(), totals_[1]->text(), totals_[2]->text(), totals_[3]->text(),
            totals_[4]->text()};
}

QString ReportListingSource::ColumnHeading(int column) const {
    return rows_ != nullptr ? rows_->headerData(column, Qt::Horizontal).toString() : QString();
}

int ReportListingSource::RowCount() const {
    return rows_ != nullptr ? rows_->rowCount() : 0;
}

QString ReportListingSource::CellText(int row, int column) const {
    return rows_ != nullptr ? ::CellText(*rows_, row, column) : QString();
}
