#include "ui/summary/ReportListingSource.h"

#include "ui/platform/DatePicker.h"
#include "ui/records/RecordListActions.h"
#include "ui/summary/CReportDlg.h"

#include "ui_CReportDlg.h"

#include <QLineEdit>
#include <QTableView>

ReportListingSource::ReportListingSource(const CReportDlg& dialog)
    : dialog_(dialog), rows_(dialog.Controls().stayList->model()) {}

CalendarDate ReportListingSource::FromDate() const {
    return dialog_.Controls().fromPicker->Date();
}

CalendarDate ReportListingSource::ToDate() const {
    return dialog_.Controls().toPicker->Date();
}

RegisterListingSummary ReportListingSource::Summary() const {
    const Ui::CReportDlg& shown = dialog_.Controls();
    return {shown.recordsEdit->text(), shown.personsEdit->text(), shown.brutoEdit->text(),
            shown.ivaEdit->text(), shown.totalEdit->text()};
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
