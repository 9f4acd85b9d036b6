#include "ui/summary/ReportListingSource.h"

#include "ui/platform/DatePicker.h"
#include "ui/records/RecordListActions.h"
#include "ui/summary/CReportDlg.h"

#include <QLineEdit>
#include <QTableView>

ReportListingSource::ReportListingSource(const CReportDlg& dialog)
    : dialog_(dialog), rows_(dialog.list()->model()) {}

CalendarDate ReportListingSource::FromDate() const {
    return dialog_.from()->Date();
}

CalendarDate ReportListingSource::ToDate() const {
    return dialog_.to()->Date();
}

RegisterListingSummary ReportListingSource::Summary() const {
    return {dialog_.records()->text(), dialog_.persons()->text(), dialog_.bruto()->text(),
            dialog_.iva()->text(), dialog_.total()->text()};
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
