#include "ui/summary/CReportDlg.h"

#include "printing/RegisterListing.h"
#include "settings/SettingsReaders.h"
#include "ui/platform/DialogControls.h"
#include "ui/platform/DialogUnits.h"
#include "ui/records/ClerkPrinting.h"
#include "ui/records/RecordListActions.h"
#include "ui/records/RegisterWait.h"
#include "ui/records/StatementFailureBox.h"
#include "ui/summary/ReportListingSource.h"
#include "ui/summary/StayListModel.h"
#include "ui/summary/SummaryFileActions.h"

#include "ui_CReportDlg.h"

#include <QHeaderView>

#include <algorithm>
#include <array>

namespace {

// Widths of the ten columns in units of u, the list's width divided by 18.5: 18u in all.
constexpr std::array<int, 10> kColumnUnits{1, 2, 4, 2, 2, 1, 1, 2, 1, 2};
constexpr double kUnitsAcross = 18.5;
constexpr int kNameColumn = 2;
constexpr int kExemptColumn = 10; // "Exentos", after the ten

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
         {ui_->recordsEdit, ui_->personsEdit, ui_->brutoEdit, ui_->ivaEdit, ui_->totalEdit}) {
        ShowAsReadOnly(field);
    }
    SwallowEscapeKey();
    connect(ui_->closeButton, &QPushButton::clicked, this, &CReportDlg::reject);
    connect(ui_->filtrarButton, &QPushButton::clicked, this, &CReportDlg::OnFiltrar);
    // A row taken out of the list (a stay deleted) leaves it no longer every stay.
    connect(stays_, &QAbstractItemModel::rowsAboutToBeRemoved, this, &CReportDlg::ForgetEveryStay);
    connect(ui_->listadoButton, &QPushButton::clicked, this, &CReportDlg::OnImprimirListado);
    connect(ui_->fromPicker, &DatePicker::userDateChanged, this, &CReportDlg::OnFilterChanged);
    connect(ui_->toPicker, &DatePicker::userDateChanged, this, &CReportDlg::OnFilterChanged);
    connect(ui_->nameEdit, &QLineEdit::textChanged, this, &CReportDlg::OnFilterChanged);
    shown_ = std::make_unique<ReportListingSource>(*ui_);
    files_ = new SummaryFileActions(*this, *stays_, *shown_, *ui_->listadoButton,
                                    {ui_->csvButton, ui_->pdfButton, ui_->periodsButton});
    connect(ui_->csvButton, &QPushButton::clicked, files_, &SummaryFileActions::ExportCsv);
    connect(ui_->pdfButton, &QPushButton::clicked, files_, &SummaryFileActions::SavePdf);
    connect(ui_->periodsButton, &QPushButton::clicked, files_, &SummaryFileActions::ShowPeriods);
}

CReportDlg::~CReportDlg() = default;

bool CReportDlg::OnInitDialog() {
    SetUpList();
    ConnectRecordListActions(*ui_->stayList, this, register_(), RecordListLayout::Summary,
                             {[this] { FillEveryStay(); }, [this] { AfterConfirmedDelete(); }});
    const bool everyStayRead = ShowSummary(StayFilter::Every());
    OpenPickerOn(ui_->fromPicker, RangeEnd::FirstArrival);
    // With every stay in the list the last departure is found there, without a second read of
    // the whole register (the first arrival comes at once from the arrival index).
    const std::optional<QString> lastDeparture =
        everyStayRead ? stays_->Stays().LatestUsualDeparture() : std::nullopt;
    if (lastDeparture) {
        OpenPickerOn(ui_->toPicker, SummaryOpeningDate(*lastDeparture));
    } else {
        OpenPickerOn(ui_->toPicker, RangeEnd::LastDeparture);
    }
    return true;
}

void CReportDlg::SetUpList() {
    QTableView* view = ui_->stayList;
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
    const int across = view->maximumViewportSize().width();
    const int unit = static_cast<int>(across / kUnitsAcross);
    std::array<int, kColumnUnits.size() + 1> widths{};
    for (std::size_t column = 0; column < kColumnUnits.size(); ++column) {
        widths[column] = kColumnUnits[column] * unit;
    }
    // "Exentos", after the ten, takes the room left and, where its heading needs more, what
    // more it needs from the name's column, so that every heading shows whole without
    // sideways scrolling.
    const int tenColumns = 18 * unit;
    widths[kExemptColumn] = std::max(across - tenColumns, columns->sectionSizeHint(kExemptColumn));
    const int over = tenColumns + widths[kExemptColumn] - across;
    if (over > 0) {
        widths[kNameColumn] =
            std::max(columns->sectionSizeHint(kNameColumn), widths[kNameColumn] - over);
    }
    for (std::size_t column = 0; column < widths.size(); ++column) {
        columns->resizeSection(static_cast<int>(column), widths[column]);
    }
}

void CReportDlg::FillEveryStay() {
    files_->SetListedRange(std::nullopt);
    ShowSummary(StayFilter::Every());
}

bool CReportDlg::ShowSummary(const StayFilter& filter) {
    const RegisterWait wait(this);
    StaySummary summary =
        review_.Summary(register_(), filter, stays_->Stays(), StatementFailureBox(this));
    ShowTotals(summary.totals);
    const bool complete = summary.complete;
    StayList shownBefore = stays_->Reset(std::move(summary.stays));
    review_.Showing(filter, summary, std::move(shownBefore));
    return complete;
}

void CReportDlg::ForgetEveryStay() {
    review_.Forget();
}

// Totals that could not be read leave the fields as they were.
void CReportDlg::ShowTotals(const std::optional<SummaryTotals>& totals) {
    if (!totals) {
        return;
    }
    ui_->recordsEdit->setText(totals->registros);
    ui_->personsEdit->setText(totals->personas);
    ui_->brutoEdit->setText(totals->bruto);
    ui_->ivaEdit->setText(totals->iva);
    ui_->totalEdit->setText(totals->total);
}

// A range end the picker cannot show, or none at all, leaves it on the date it has.
void CReportDlg::OpenPickerOn(DatePicker* picker, RangeEnd end) {
    const RegisterWait wait(this);
    OpenPickerOn(picker, SummaryOpeningDate(register_(), end, StatementFailureBox(this)));
}

void CReportDlg::OpenPickerOn(DatePicker* picker, const StoredRangeEnd& opening) {
    if (opening.date) {
        picker->SetDate(*opening.date);
    }
}

void CReportDlg::OnFilterChanged() {
    ui_->filtrarButton->setEnabled(true);
    ui_->listadoButton->setEnabled(false);
}

void CReportDlg::OnFiltrar() {
    const CalendarDate from = FromDate();
    const CalendarDate to = ToDate();
    files_->SetListedRange(ArrivalRange{from, to});
    ShowSummary(StayFilter::Arrivals(from, to, ui_->nameEdit->text()));
    // Disabled first, so that a focused "Filtrar" hands the focus on to the list.
    ui_->filtrarButton->setEnabled(false);
    ui_->listadoButton->setEnabled(true);
}

void CReportDlg::OnImprimirListado() {
    const Establishment establishment = EstablishmentForPrinting(SettingsStore());
    PrintForClerk(
        this, QStringLiteral("Listado"),
        [&](PrintPage& page) { PrintRegisterListingOn(page, *shown_, establishment); },
        {QStringLiteral("no se imprimió el listado"),
         QStringLiteral("Con «Guardar PDF…» queda en un archivo PDF para imprimirlo después.")});
}

void CReportDlg::AfterConfirmedDelete() {
    // The pickers' whole range, whatever name the list was narrowed to.
    const RegisterWait wait(this);
    ShowTotals(
        register_().Totals(StayFilter::Arrivals(FromDate(), ToDate()), StatementFailureBox(this)));
}

CalendarDate CReportDlg::FromDate() const {
    return ui_->fromPicker->Date();
}

CalendarDate CReportDlg::ToDate() const {
    return ui_->toPicker->Date();
}
