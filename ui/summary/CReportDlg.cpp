#include "ui/summary/CReportDlg.h"

#include "printing/RegisterListing.h"
#include "settings/SettingsReaders.h"
#include "ui/platform/DialogControls.h"
#include "ui/platform/DialogUnits.h"
#include "ui/records/RecordListActions.h"
#include "ui/records/StatementFailureBox.h"
#include "ui/summary/ReportListingSource.h"
#include "ui/summary/StayListModel.h"
#include "ui/summary/SummaryFileActions.h"

#include "ui_CReportDlg.h"

#include <QHeaderView>

#include <array>

namespace {

// Widths of the ten columns in units of u, the list's width divided by 18.5: 18u in all.
constexpr std::array<int, 10> kColumnUnits{1, 2, 4, 2, 2, 1, 1, 2, 1, 2};
constexpr double kUnitsAcross = 18.5;

// A selected row stands out only while the list has the focus.
void HideSelectionWithoutFocus(QTableView* list) {
    QPalette palette = list->palette();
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
    files_ = new SummaryFileActions(*this, *stays_, *ui_->button1042,
                                    {ui_->button1043, ui_->button1044, ui_->button1045});
    connect(ui_->button1043, &QPushButton::clicked, files_, &SummaryFileActions::ExportCsv);
    connect(ui_->button1044, &QPushButton::clicked, files_, &SummaryFileActions::SavePdf);
    connect(ui_->button1045, &QPushButton::clicked, files_, &SummaryFileActions::ShowPeriods);
}

CReportDlg::~CReportDlg() = default;

bool CReportDlg::OnInitDialog() {
    SetUpList();
    ConnectRecordListActions(*ui_->list1031, this, register_(), RecordListLayout::Summary,
                             {[this] { FillEveryStay(); }, [this] { AfterConfirmedDelete(); }});
    ShowSummary(StayFilter::Every());
    OpenPickerOn(ui_->date1004, RangeEnd::FirstArrival);
    OpenPickerOn(ui_->date1005, RangeEnd::LastDeparture);
    return true;
}

void CReportDlg::SetUpList() {
    QTableView* list = ui_->list1031;
    list->setModel(stays_);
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
    const int rowHeight = list->fontMetrics().height() + 4;
    rows->setMinimumSectionSize(rowHeight);
    rows->setDefaultSectionSize(rowHeight);

    QHeaderView* columns = list->horizontalHeader();
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    // The width inside the frame, the list still being empty and so without scroll bars.
    list->ensurePolished();
    const int unit = static_cast<int>(list->maximumViewportSize().width() / kUnitsAcross);
    for (int column = 0; column < static_cast<int>(kColumnUnits.size()); ++column) {
        columns->resizeSection(column, kColumnUnits[static_cast<std::size_t>(column)] * unit);
    }
}

void CReportDlg::FillEveryStay() {
    files_->SetListedRange(std::nullopt);
    ShowSummary(StayFilter::Every());
}

void CReportDlg::ShowSummary(const StayFilter& filter) {
    StaySummary summary = register_().Summary(filter, StatementFailureBox(this));
    ShowTotals(summary.totals);
    stays_->Reset(std::move(summary.stays));
}

// Totals that could not be read leave the fields as they were.
void CReportDlg::ShowTotals(const std::optional<SummaryTotals>& totals) {
    if (!totals) {
        return;
    }
    ui_->edit1027->setText(totals->registros);
    ui_->edit1006->setText(totals->personas);
    ui_->edit1035->setText(totals->bruto);
    ui_->edit1008->setText(totals->iva);
    ui_->edit1009->setText(totals->total);
}

// A range end the picker cannot show, or none at all, leaves it on the date it has.
void CReportDlg::OpenPickerOn(DatePicker* picker, RangeEnd end) {
    if (const StoredRangeEnd opening =
            SummaryOpeningDate(register_(), end, StatementFailureBox(this));
        opening.date) {
        picker->SetDate(*opening.date);
    }
}

void CReportDlg::OnFilterChanged() {
    ui_->button1010->setEnabled(true);
    ui_->button1042->setEnabled(false);
}

void CReportDlg::OnFiltrar() {
    const CalendarDate from = FromDate();
    const CalendarDate to = ToDate();
    files_->SetListedRange(ArrivalRange{from, to});
    ShowSummary(StayFilter::Arrivals(from, to, ui_->edit1026->text()));
    // Disabled first, so that a focused "Filtrar" hands the focus on to the list.
    ui_->button1010->setEnabled(false);
    ui_->button1042->setEnabled(true);
}

void CReportDlg::OnImprimirListado() {
    PrintRegisterListing(ReportListingSource(*this), EstablishmentForPrinting(SettingsStore()));
}

void CReportDlg::AfterConfirmedDelete() {
    // The pickers' whole range, whatever name the list was narrowed to.
    ShowTotals(
        register_().Totals(StayFilter::Arrivals(FromDate(), ToDate()), StatementFailureBox(this)));
}

CalendarDate CReportDlg::FromDate() const {
    return ui_->date1004->Date();
}

CalendarDate CReportDlg::ToDate() const {
    return ui_->date1005->Date();
}
