/*
 * Runs the summary dialog. The list model, the totals fields and the two date pickers are each
 * filled by statements that run on the register fetched from register_ at that moment.
 * OnInitDialog sets up the list, lists every stay, moves the pickers to the first arrival and last
 * departure, and fills the totals. OnFiltrar narrows both the list and the totals to the pickers'
 * range and the typed name. Any later change to those filters re-enables Filtrar and disables
 * printing until Filtrar runs again. files_ is told which range the list holds.
 */
#include "ui/CReportDlg.h"

#include "printing/RegisterListing.h"
#include "register/ArrivalIndex.h"
#include "register/RegisterDatabase.h"
#include "register/RegisterStatements.h"
#include "register/StoredDate.h"
#include "register/SummaryTotals.h"
#include "ui/DialogControls.h"
#include "ui/DialogUnits.h"
#include "ui/RecordListActions.h"
#include "ui/ReportListingSource.h"
#include "ui/StatementFailureBox.h"
#include "ui/StayListModel.h"
#include "ui/SummaryFileActions.h"

#include "ui_CReportDlg.h"

#include <QHeaderView>

#include <array>

namespace {

// Widths of the ten columns in units of u, the list's width divided by 18.5: 18u in all.
constexpr std::array<int, 10> kColumnUnits{1, 2, 4, 2, 2, 1, 1, 2, 1, 2};
// Example: a viewport 370 pixels wide gives u = 20, so columns range from 20 to 80 pixels and take
// 360 in all, leaving half a unit free.
constexpr double kUnitsAcross = 18.5;

// A selected row stands out only while the list has the focus.
void HideSelectionWithoutFocus(QTableView* list) {
    QPalette palette = list->palette();
    // In the inactive group, the highlight is painted in the plain base and text colours. Losing
    // the focus then hides the highlight while the selection itself is kept.
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Inactive, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Inactive, QPalette::Text));
    list->setPalette(palette);
}

// Fields that only show figures lie on the dialog's background, as read-only edits do, and
// show the start of their text.
void ShowAsReadOnly(QLineEdit* field) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    field->setPalette(palette);
    ShowStartOfText(field);
}

} // namespace

CReportDlg::CReportDlg(RegisterAccess registerAccess, QWidget* parent)
    : PlatformDialog(parent), ui_(std::make_unique<Ui::CReportDlg>()),
      register_(std::move(registerAccess)), stays_(new StayListModel(this)) {
    ApplyDialogTemplateFont(this);
    ui_->setupUi(this);
    for (QLineEdit* field :
         {ui_->edit1027, ui_->edit1006, ui_->edit1035, ui_->edit1008, ui_->edit1009}) {
        ShowAsReadOnly(field);
    }
    SwallowEscapeKey();
    connect(ui_->button2, &QPushButton::clicked, this, &CReportDlg::reject);
    connect(ui_->button1010, &QPushButton::clicked, this, &CReportDlg::OnFiltrar);
    connect(ui_->button1042, &QPushButton::clicked, this, &CReportDlg::OnImprimirListado);
    connect(ui_->date1004, &DatePicker::userDateChanged, this, &CReportDlg::OnFilterChanged);
    connect(ui_->date1005, &DatePicker::userDateChanged, this, &CReportDlg::OnFilterChanged);
    connect(ui_->edit1026, &QLineEdit::textChanged, this, &CReportDlg::OnFilterChanged);
    // files_ is built after setupUi because it takes the model and the buttons that setupUi has
    // already created.
    files_ = new SummaryFileActions(*this, *stays_, *ui_->button1042,
                                    {ui_->button1043, ui_->button1044, ui_->button1045});
    connect(ui_->button1043, &QPushButton::clicked, files_, &SummaryFileActions::ExportCsv);
    connect(ui_->button1044, &QPushButton::clicked, files_, &SummaryFileActions::SavePdf);
    connect(ui_->button1045, &QPushButton::clicked, files_, &SummaryFileActions::ShowPeriods);
}

CReportDlg::~CReportDlg() = default;

bool CReportDlg::OnInitDialog() {
    // The model must be attached to the list before ConnectRecordListActions receives the list and
    // before the first refill.
    SetUpList();
    ConnectRecordListActions(*ui_->list1031, this, register_(), RecordListLayout::Summary,
                             {[this] { FillEveryStay(); }, [this] { AfterConfirmedDelete(); }});
    stays_->Refill(register_(), SelectAllStays(), StatementFailureBox(this));
    // SetDate raises no userDateChanged, so these fills do not enable Filtrar. If the register
    // yields no date, each picker keeps today's date, which DatePicker sets when it is created.
    register_().Execute(SelectFirstArrival(), PickerDateFiller(*ui_->date1004),
                        StatementFailureBox(this));
    register_().Execute(SelectLastDeparture(), PickerDateFiller(*ui_->date1005),
                        StatementFailureBox(this));
    // The totals cover the whole register, matching the unfiltered list just filled.
    RunTotals(SelectTotals());
    return true;
}

void CReportDlg::SetUpList() {
    QTableView* list = ui_->list1031;
    list->setModel(stays_);
    // Several whole rows can be selected at once, and cells are never edited in place.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(true);
    list->setSortingEnabled(false);
    list->setWordWrap(false);
    list->setCornerButtonEnabled(false);
    HideSelectionWithoutFocus(list);

    // Rows of one fixed height: the view then places a million of them without measuring any.
    QHeaderView* rows = list->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Example: a font 16 pixels high gives rows 20 pixels high.
    const int rowHeight = list->fontMetrics().height() + 4;
    rows->setMinimumSectionSize(rowHeight);
    rows->setDefaultSectionSize(rowHeight);

    QHeaderView* columns = list->horizontalHeader();
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    // The width inside the frame, the list still being empty and so without scroll bars.
    list->ensurePolished();
    // ensurePolished applies the style that decides the frame before the frame is measured.
    // Truncation can leave the columns a little narrower than the viewport, but never wider.
    const int unit = static_cast<int>(list->maximumViewportSize().width() / kUnitsAcross);
    for (int column = 0; column < static_cast<int>(kColumnUnits.size()); ++column) {
        columns->resizeSection(column, kColumnUnits[static_cast<std::size_t>(column)] * unit);
    }
}

void CReportDlg::FillEveryStay() {
    // The range is cleared first, because the list about to be filled is no longer narrowed to any
    // range.
    files_->SetListedRange(std::nullopt);
    stays_->Refill(register_(), SelectAllStays(), StatementFailureBox(this));
    RunTotals(SelectTotals());
}

void CReportDlg::RunTotals(const Statement& statement) {
    register_().Execute(statement, TotalsFiller(*this), StatementFailureBox(this));
}

void CReportDlg::OnFilterChanged() {
    // A changed filter leaves the list out of date, so Filtrar is offered again and printing waits
    // until it runs.
    ui_->button1010->setEnabled(true);
    ui_->button1042->setEnabled(false);
}

void CReportDlg::OnFiltrar() {
    const CalendarDate from = FromDate();
    const CalendarDate to = ToDate();
    const QString name = ui_->edit1026->text();
    // One access choice serves both the totals and the list, so both read the range in the same
    // way.
    const RangeAccess access = ChooseRangeAccess(register_(), from, to);
    files_->SetListedRange(ArrivalRange{from, to});
    RunTotals(SelectTotalsBetween(from, to, name, access));
    // With Planned access the rows are ordered by id. Otherwise they keep the order in which the
    // statement delivers them.
    stays_->Refill(register_(), SelectStaysBetween(from, to, name, access),
                   StatementFailureBox(this),
                   access == RangeAccess::Planned ? StayListModel::RowOrder::ById
                                                  : StayListModel::RowOrder::AsDelivered);
    // Disabled first, so that a focused "Filtrar" hands the focus on to the list.
    ui_->button1010->setEnabled(false);
    // Printing comes back only here, after OnFilterChanged has withdrawn it.
    ui_->button1042->setEnabled(true);
}

void CReportDlg::OnImprimirListado() {
    PrintRegisterListing(ReportListingSource(*this));
}

void CReportDlg::AfterConfirmedDelete() {
    // The pickers' whole range, whatever name the list was narrowed to.
    const CalendarDate from = FromDate();
    const CalendarDate to = ToDate();
    // When a name was typed, these totals can therefore count more stays than the list shows.
    RunTotals(SelectTotalsBetween(from, to, {}, ChooseRangeAccess(register_(), from, to)));
}

CalendarDate CReportDlg::FromDate() const {
    // The dates are read from the pickers at call time, so they may differ from the range last
    // filtered.
    return ui_->date1004->Date();
}

CalendarDate CReportDlg::ToDate() const {
    return ui_->date1005->Date();
}

RowHandler PickerDateFiller(DatePicker& picker) {
    return [&picker](const RegisterRow& row) {
        if (row.columnCount() != 1 || row.isNull(0)) {
            return;
        }
        const std::optional<QDate> date = ReadStoredDate(row.text(0));
        // Unlike the editor's ShowStoredDate, this accepts the minimum date itself. An
        // out-of-range date leaves the picker as it was.
        if (date && *date >= picker.minimumDate() && *date <= picker.maximumDate()) {
            picker.SetDate(*date);
        }
    };
}

RowHandler TotalsFiller(CReportDlg& dialog) {
    return [&dialog](const RegisterRow& row) {
        // The handler holds the dialog by reference, so it must only run while the dialog exists.
        const SummaryTotals totals = SummaryTotals::FromRow(row);
        Ui::CReportDlg& ui = *dialog.ui_;
        ui.edit1027->setText(totals.registros);
        ui.edit1006->setText(totals.personas);
        ui.edit1035->setText(totals.bruto);
        ui.edit1008->setText(totals.iva);
        ui.edit1009->setText(totals.total);
    };
}
