#include "ui/mainwindow/CTasvelDlg.h"

#include "core/Categories.h"
#include "core/Clock.h"
#include "settings/SettingsReaders.h"
#include "ui/mainwindow/ArrivalsModel.h"
#include "ui/mainwindow/ArrivalsRowFiller.h"
#include "ui/mainwindow/AutomaticCopies.h"
#include "ui/mainwindow/CAboutDlg.h"
#include "ui/mainwindow/MainWindowBars.h"
#include "ui/mainwindow/ProgramResources.h"
#include "ui/platform/DialogControls.h"
#include "ui/platform/DialogUnits.h"
#include "ui/platform/WrappingStatusBar.h"
#include "ui/records/RecordListActions.h"
#include "ui/records/RegisterWait.h"
#include "ui/records/StatementFailureBox.h"
#include "ui/settings_dialog/CAjustesDlg.h"
#include "ui/summary/CReportDlg.h"
#include "ui_CTasvelDlg.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QColor kBackgroundColour(252, 252, 252);

const QString kSettingsNotWritable = QStringLiteral(
    "No se pueden guardar los ajustes del establecimiento. Compruebe que la configuración del "
    "usuario se puede escribir y elija el establecimiento en Menu > Ajustes.");

} // namespace

CTasvelDlg::CTasvelDlg(QWidget* parent)
    : PlatformDialog(parent), ui_(std::make_unique<Ui::CTasvelDlg>()), icon_(ProgramIcon()) {
    ApplyDialogTemplateFont(this);
    ui_->setupUi(this);
    // A main window rather than a modal box: resizable, with minimise and maximise boxes and a
    // place in the taskbar. Esc must not end it; its close box and "Salir" do.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    SwallowEscapeKey();
    setWindowIcon(icon_);
    SetUpColours();
    SetUpBars();
    SetUpArrivalsList();
    SetUpForm();
}

void CTasvelDlg::SetUpColours() {
    QPalette background = palette();
    background.setColor(QPalette::Window, kBackgroundColour);
    setPalette(background);
    // Fields the clerk cannot type into show the window's background.
    for (QLineEdit* shown :
         {ui_->establishmentEdit, ui_->brutoEdit, ui_->ivaEdit, ui_->totalEdit}) {
        QPalette readOnly = shown->palette();
        readOnly.setColor(QPalette::Base, kBackgroundColour);
        shown->setPalette(readOnly);
        ShowStartOfText(shown);
    }
}

void CTasvelDlg::SetUpBars() {
    // Menu and toolbar on top, the status bar at the bottom; between them the controls stay
    // where the template puts them, whatever the window's size.
    const MainWindowActions actions = CreateMainWindowActions(this);
    connect(actions.resumen, &QAction::triggered, this, &CTasvelDlg::OnResumen);
    connect(actions.ajustes, &QAction::triggered, this, &CTasvelDlg::OnAjustes);
    connect(actions.salir, &QAction::triggered, this, &CTasvelDlg::OnSalir);
    for (QAction* about : {actions.about, actions.aboutButton}) {
        connect(about, &QAction::triggered, this, &CTasvelDlg::ShowAboutBox);
    }
    menuBar_ = CreateMainMenu(this, actions);
    toolBar_ = CreateMainToolBar(this, actions);
    const QSize templateSize = ui_->clientArea->size();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    int barsHeight = menuBar_->sizeHint().height();
    if (toolBar_ != nullptr) {
        layout->addWidget(toolBar_);
        barsHeight += toolBar_->sizeHint().height();
    }
    layout->addWidget(ui_->clientArea, 1);
    // A status message that wraps onto more lines makes the window taller, not the form shorter.
    ui_->clientArea->setMinimumHeight(templateSize.height());
    statusBar_ = new WrappingStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("statusBar"));
    layout->addWidget(statusBar_);
    barsHeight += statusBar_->sizeHint().height();
    registerState_ = new QLabel(statusBar_);
    registerState_->setObjectName(QStringLiteral("registerState"));
    statusBar_->addPermanentWidget(registerState_);
    resize(templateSize.width(), templateSize.height() + barsHeight);
}

void CTasvelDlg::SetUpArrivalsList() {
    arrivals_ = new ArrivalsModel(this);
    QTableView* list = ui_->arrivalsList;
    list->setModel(arrivals_);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSortingEnabled(false);
    list->setWordWrap(false);
    list->setShowGrid(false);
    // Tab leaves the list for the next control instead of walking its cells.
    list->setTabKeyNavigation(false);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->horizontalHeader()->setHighlightSections(false);
    // Right click, the Menu key and Delete act on the selected stays; after the editor, the list
    // is refilled.
    ConnectRecordListActions(*list, this, *db_, RecordListLayout::TodaysArrivals,
                             {[this] { RefreshTodaysArrivals(); }, {}});
}

void CTasvelDlg::SetUpForm() {
    // Digits only, as typed or pasted.
    ui_->personsEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), ui_->personsEdit));

    // Enter presses the default button only: a button that has the focus (after a click on
    // "calcular") must not take Enter from "guardar".
    for (QPushButton* button : {ui_->calcularButton, ui_->guardarButton}) {
        button->setAutoDefault(false);
    }
    connect(ui_->calcularButton, &QPushButton::clicked, this, &CTasvelDlg::OnCalcular);
    connect(ui_->guardarButton, &QPushButton::clicked, this, &CTasvelDlg::OnGuardar);
    connect(ui_->personsEdit, &QLineEdit::textChanged, this, &CTasvelDlg::ResetQuoteDisplay);
    // Who pays and who is exempt follows the persons as they are typed.
    connect(ui_->personsEdit, &QLineEdit::textChanged, this, &CTasvelDlg::ShowExemptions);
    connect(ui_->exemptButton, &QPushButton::clicked, this, &CTasvelDlg::OnExentos);
    connect(ui_->arrivalPicker, &DatePicker::userDateChanged, this, &CTasvelDlg::ResetQuoteDisplay);
    connect(ui_->departurePicker, &DatePicker::userDateChanged, this,
            &CTasvelDlg::ResetQuoteDisplay);
}

CTasvelDlg::~CTasvelDlg() = default;

bool CTasvelDlg::OnInitDialog() {
    ShowAboutBox();
    showMaximized();

    for (QLineEdit* figure : {ui_->brutoEdit, ui_->ivaEdit, ui_->totalEdit}) {
        figure->setText(QStringLiteral("-"));
    }
    SetDefaultButton(this, ui_->calcularButton);
    ui_->guardarButton->setEnabled(false);
    ui_->departurePicker->SetDate(AddDays(Today(), 7));

    // Without a register the window still serves, with no category applied; but a server
    // that cannot be reached now may come back: the window then quotes as usual meanwhile and
    // opens the register once the server answers.
    const bool opened = OpenRegister();
    if (opened || db_->MayBeReachedLater()) {
        if (opened) {
            const RegisterWait wait(this);
            db_->PrepareStays(true, StatementFailureBox(nullptr));
            WarnOfExemptionsProblem(nullptr);
        }
        InsertArrivalsColumns();
        if (opened) {
            FillTodaysArrivals();
            StartUsingRegister();
        }
        db_->WatchReach([this](bool reached) { OnRegisterReach(reached); });
        ShowRegisterState();
        AskForCategoryUntilValid();
        const EstablishmentCategory category = CategoryAtStartUp(SettingsStore());
        ApplyCategory(category);
        ShowEstablishment(category);
        ui_->guardarButton->setEnabled(false);
        // A register on a server is copied by the server's own means.
        if (db_->IsLocalFile()) {
            copies_ = new AutomaticCopies(*db_, this);
            copies_->StartDailyCopy();
        }
    }

    if (toolBar_ == nullptr) {
        // The window cannot work without its toolbar: it ends once it has started.
        QMetaObject::invokeMethod(
            this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
    }
    return true;
}

void CTasvelDlg::done(int result) {
    if (copies_ != nullptr) {
        copies_->OnClosing();
    }
    db_->Close();
    PlatformDialog::done(result);
}

void CTasvelDlg::ShowAboutBox() {
    CAboutDlg about;
    about.DoModal();
}

void CTasvelDlg::OnAjustes() {
    CAjustesDlg settings;
    if (settings.DoModal() != DialogResult::Ok) {
        return;
    }
    const EstablishmentCategory category = CategoryAfterSettings(SettingsStore());
    ApplyCategory(category);
    ShowEstablishment(category);
    // The figures on screen may belong to another rate: withdrawn, so that a stay is stored
    // with the rate its amounts were calculated with.
    ResetQuoteDisplay();
}

void CTasvelDlg::OnSalir() {
    done(QDialog::Rejected);
}

void CTasvelDlg::OnResumen() {
    // The summary works on this window's register, asked for each time it runs a statement.
    // This window's own list is not refreshed afterwards.
    CReportDlg summary([this]() -> StayRegister& { return Register(); }, this);
    summary.DoModal();
}

bool CTasvelDlg::OpenRegister() {
    bool opened = false;
    {
        const RegisterWait wait(this);
        opened = db_->Open(registerLocation_);
    }
    if (opened) {
        return true;
    }
    Dialogs().ShowMessageBox(this, db_->LastOpenError(), QStringLiteral("Error base de datos"),
                             BoxStyle::Plain);
    return false;
}

void CTasvelDlg::InsertArrivalsColumns() {
    QTableView* list = ui_->arrivalsList;
    arrivals_->InsertColumns();
    list->ensurePolished();
    const auto widths = ArrivalsColumnWidths(list->maximumViewportSize().width());
    for (int column = 0; column < static_cast<int>(widths.size()); ++column) {
        list->horizontalHeader()->resizeSection(column, widths[static_cast<std::size_t>(column)]);
    }
    list->setShowGrid(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void CTasvelDlg::FillTodaysArrivals() {
    const RegisterWait wait(this);
    AppendArrivals(*arrivals_, db_->ArrivalsOn(Today(), StatementFailureBox(this)));
}

void CTasvelDlg::RefreshTodaysArrivals() {
    arrivals_->RemoveAllRows();
    FillTodaysArrivals();
}

void CTasvelDlg::StartUsingRegister() {
    registerInUse_ = true;
    // Another desk's stay arriving today shows here as this desk's own saves do.
    db_->WatchChanges([this](std::optional<CalendarDate> arrival) {
        if (!arrival || *arrival == Today()) {
            RefreshTodaysArrivals();
        }
    });
}

void CTasvelDlg::OnRegisterReach(bool reached) {
    ShowRegisterState();
    if (!reached) {
        return;
    }
    if (!registerInUse_) {
        // Opened at last, after a start without it.
        const RegisterWait wait(this);
        db_->PrepareStays(true, StatementFailureBox(this));
        WarnOfExemptionsProblem(this);
        StartUsingRegister();
    }
    // What other desks did meanwhile was never announced here: read again.
    RefreshTodaysArrivals();
}

void CTasvelDlg::ShowRegisterState() {
    registerState_->setText(db_->Reachable() ? QString()
                                             : QStringLiteral("Registro no disponible: sin "
                                                              "conexión con el servidor; se "
                                                              "vuelve a intentar…"));
}

void CTasvelDlg::AskForCategoryUntilValid() {
    // Whatever button closes it, the dialog comes back until a category is stored; on first
    // use its opening stores one.
    while (!IsValidCategory(CategoryAtStartUp(SettingsStore()))) {
        CAjustesDlg settings;
        settings.DoModal();
        // Settings that cannot be written would bring the dialog back for ever: say so and let
        // the window start without a category, as after a register that cannot be opened.
        if (!IsValidCategory(CategoryAtStartUp(SettingsStore())) && !SettingsStore().IsWritable()) {
            Dialogs().ShowMessageBox(this, kSettingsNotWritable, QStringLiteral("Ajustes"),
                                     BoxStyle::Warning);
            break;
        }
    }
}

void CTasvelDlg::ApplyCategory(EstablishmentCategory category) {
    rateRule_ = RatesRule(SettingsStore());
    // Without a category the one applied before stays, its rate shown under the rule now set.
    if (IsValidCategory(category)) {
        category_ = category;
    }
    // Under the law the label shows today's rate; a stay is charged night by night.
    if (const auto rate = RateOn(rateRule_, category_, Today())) {
        ui_->rateLabel->setText(
            QString::fromUtf8(rate->label.data(), static_cast<qsizetype>(rate->label.size())));
    }
}

void CTasvelDlg::ShowEstablishment(EstablishmentCategory category) {
    const QString name = EstablishmentName(SettingsStore());
    if (!name.isEmpty()) {
        ui_->establishmentEdit->setText(name);
    } else if (IsValidCategory(category)) {
        const std::string_view text = CategoryText(category);
        ui_->establishmentEdit->setText(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    // Neither name nor category: the field keeps naming the establishment whose rate is in force.
}

void CTasvelDlg::WarnOfExemptionsProblem(QWidget* owner) {
    if (const QString problem = db_->ExemptionsProblem(); !problem.isEmpty()) {
        Dialogs().ShowMessageBox(owner, problem, QString(), BoxStyle::Warning);
    }
}
