/*
 * Answers the register listing's questions by reading the summary dialog's controls at the moment
 * of each call, so a listing or file made later follows any refiltering since. Headings and cells
 * go through whatever model the list holds then; with no model there are no rows and every text is
 * empty.
 */
#include "ui/summary/ReportListingSource.h"

#include "ui/platform/DatePicker.h"
#include "ui/records/RecordListActions.h"

#include "ui_CReportDlg.h"

#include <QLineEdit>
#include <QTableView>

ReportListingSource::ReportListingSource(const Ui::CReportDlg& controls) : controls_(controls) {}

const QAbstractItemModel* ReportListingSource::Rows() const {
    return controls_.stayList->model();
}

CalendarDate ReportListingSource::FromDate() const {
    return controls_.fromPicker->Date();
}

CalendarDate ReportListingSource::ToDate() const {
    return controls_.toPicker->Date();
}

// The five fields' texts exactly as shown, so totals that could not be read print as the fields
// still show them.
RegisterListingSummary ReportListingSource::Summary() const {
    const Ui::CReportDlg& shown = controls_;
    return {shown.recordsEdit->text(), shown.personsEdit->text(), shown.brutoEdit->text(),
            shown.ivaEdit->text(), shown.totalEdit->text()};
}

QString ReportListingSource::ColumnHeading(int column) const {
    const QAbstractItemModel* rows = Rows();
    return rows != nullptr ? rows->headerData(column, Qt::Horizontal).toString() : QString();
}

int ReportListingSource::RowCount() const {
    const QAbstractItemModel* rows = Rows();
    return rows != nullptr ? rows->rowCount() : 0;
}

QString ReportListingSource::CellText(int row, int column) const {
    const QAbstractItemModel* rows = Rows();
    return rows != nullptr ? ::CellText(*rows, row, column) : QString();
}
