#include "ui/summary/CReportDlg.h"

#include "printing/RegisterListing.h"
#include "settings/SettingsReaders.h"
#include "ui/platform/DialogControls.h"
#include "ui/platform/DialogUnits.h"
#include "ui/records/ClerkPrinting.h"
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
    for (QLineEdit* field : {records(), persons(), bruto(), iva(), total()}) {
        ShowAsReadOnly(field);
    }
    SwallowEscapeKey();
    connect(ui_->button2, &QPushButton::clicked, this, &CReportDlg::reject);
    connect(filtrar(), &QPushButton::clicked, this, &CReportDlg::OnFiltrar);
    connect(listado(), &QPushButton::clicked, this, &CReportDlg::OnImprimirListado);
    connect(from(), &DatePicker::userDateChanged, this, &CReportDlg::OnFilterChanged);
    connect(to(), &DatePicker::userDateChanged, this, &CReportDlg::OnFilterChanged);
    connect(name(), &QLineEdit::textChanged, this, &CReportDlg::OnFilterChanged);
    files_ = new SummaryFileActions(*this, *stays_, *listado(), {csv(), pdf(), periods()});
    connect(csv(), &QPushButton::clicked, files_, &SummaryFileActions::ExportCsv);
    connect(pdf(), &QPushButton::clicked, files_, &SummaryFileActions::SavePdf);
    connect(periods(), &QPushButton::clicked, files_, &SummaryFileActions::ShowPeriods);
}

CReportDlg::~CReportDlg() = default;

bool CReportDlg::OnInitDialog() {
    SetUpList();
    ConnectRecordListActions(*list(), this, register_(), RecordListLayout::Summary,
                             {[this] { FillEveryStay(); }, [this] { AfterConfirmedDelete(); }});
    ShowSummary(StayFilter::Every());
    OpenPickerOn(from(), RangeEnd::FirstArrival);
    OpenPickerOn(to(), RangeEnd::LastDeparture);
    return true;
}

void CReportDlg::SetUpList() {
    QTableView* view = list();
    view->setModel(stays_);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(true);
    view->setSortingEnabled(false);
    view->setWordWrap(false);
    view->setCornerButtonEnabled(false);
    // Tab leaves the list for the next control instead of walking its cells.
    view->setTabKeyNavigation(false);
    HideSelectionWithoutFocus(view);

    // Rows of one fixed height: the view then places a million of them without measuring any.
    QHeaderView* rows = view->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    const int rowHeight = view->fontMetrics().height() + 4;
    rows->setMinimumSectionSize(rowHeight);
    rows->setDefaultSectionSize(rowHeight);

    QHeaderView* columns = view->horizontalHeader();
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    // The width inside the frame, the list still being empty and so without scroll bars.
    view->ensurePolished();
    const int unit = static_cast<int>(view->maximumViewportSize().width() / kUnitsAcross);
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
    records()->setText(totals->registros);
    persons()->setText(totals->personas);
    bruto()->setText(totals->bruto);
    iva()->setText(totals->iva);
    total()->setText(totals->total);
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
    filtrar()->setEnabled(true);
    listado()->setEnabled(false);
}

void CReportDlg::OnFiltrar() {
    const CalendarDate from = FromDate();
    const CalendarDate to = ToDate();
    files_->SetListedRange(ArrivalRange{from, to});
    ShowSummary(StayFilter::Arrivals(from, to, name()->text()));
    // Disabled first, so that a focused "Filtrar" hands the focus on to the list.
    filtrar()->setEnabled(false);
    listado()->setEnabled(true);
}

void CReportDlg::OnImprimirListado() {
    const ReportListingSource source(*this);
    const Establishment establishment = EstablishmentForPrinting(SettingsStore());
    PrintForClerk(
        this, QStringLiteral("Listado"),
        [&](PrintPage& page) { PrintRegisterListingOn(page, source, establishment); },
        {QStringLiteral("no se imprimió el listado"),
         QStringLiteral("Con «Guardar PDF…» queda en un archivo PDF para imprimirlo después.")});
}

void CReportDlg::AfterConfirmedDelete() {
    // The pickers' whole range, whatever name the list was narrowed to.
    ShowTotals(
        register_().Totals(StayFilter::Arrivals(FromDate(), ToDate()), StatementFailureBox(this)));
}

CalendarDate CReportDlg::FromDate() const {
    return from()->Date();
}

CalendarDate CReportDlg::ToDate() const {
    return to()->Date();
}

DatePicker* CReportDlg::from() const {
    return ui_->date1004;
}

DatePicker* CReportDlg::to() const {
    return ui_->date1005;
}

QLineEdit* CReportDlg::name() const {
    return ui_->edit1026;
}

QPushButton* CReportDlg::filtrar() const {
    return ui_->button1010;
}

QPushButton* CReportDlg::listado() const {
    return ui_->button1042;
}

QLineEdit* CReportDlg::records() const {
    return ui_->edit1027;
}

QLineEdit* CReportDlg::persons() const {
    return ui_->edit1006;
}

QLineEdit* CReportDlg::bruto() const {
    return ui_->edit1035;
}

QLineEdit* CReportDlg::iva() const {
    return ui_->edit1008;
}

QLineEdit* CReportDlg::total() const {
    return ui_->edit1009;
}

QTableView* CReportDlg::list() const {
    return ui_->list1031;
}

QPushButton* CReportDlg::csv() const {
    return ui_->button1043;
}

QPushButton* CReportDlg::pdf() const {
    return ui_->button1044;
}

QPushButton* CReportDlg::periods() const {
    return ui_->button1045;
}
