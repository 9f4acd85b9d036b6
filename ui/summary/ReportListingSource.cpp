#include "ui/summary/ReportListingSource.h"

#include "ui/platform/ControlById.h"
#include "ui/platform/DatePicker.h"
#include "ui/records/RecordListActions.h"
#include "ui/summary/CReportDlg.h"

#include <QAbstractItemView>
#include <QLineEdit>

namespace {

const QAbstractItemModel* ListModel(const QWidget& dialog) {
    const auto* list = ControlById<QAbstractItemView>(&dialog, CReportDlg::kList);
    return list != nullptr ? list->model() : nullptr;
}

QString TextOf(const QLineEdit* field) {
    return field != nullptr ? field->text() : QString();
}

CalendarDate DateOf(const DatePicker* picker) {
    return picker != nullptr ? picker->Date() : CalendarDate{};
}

} // namespace

ReportListingSource::ReportListingSource(const QWidget& dialog)
    : from_(ControlById<DatePicker>(&dialog, CReportDlg::kFromPicker)),
      to_(ControlById<DatePicker>(&dialog, CReportDlg::kToPicker)),
      totals_{ControlById<QLineEdit>(&dialog, CReportDlg::kRecordsEdit),
              ControlById<QLineEdit>(&dialog, CReportDlg::kPersonsEdit),
              ControlById<QLineEdit>(&dialog, CReportDlg::kBrutoEdit),
              ControlById<QLineEdit>(&dialog, CReportDlg::kIvaEdit),
              ControlById<QLineEdit>(&dialog, CReportDlg::kTotalEdit)},
      rows_(ListModel(dialog)) {}

CalendarDate ReportListingSource::FromDate() const {
    return DateOf(from_);
}

CalendarDate ReportListingSource::ToDate() const {
    return DateOf(to_);
}

RegisterListingSummary ReportListingSource::Summary() const {
    return {TextOf(totals_[0]), TextOf(totals_[1]), TextOf(totals_[2]), TextOf(totals_[3]),
            TextOf(totals_[4])};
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
