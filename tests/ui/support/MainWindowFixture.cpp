/*
 * Sets up the process-wide conditions a main-window test runs under (fixed clock, Spanish locale,
 * automatic copies off) and gives tests helpers to start the window, find and type into its
 * controls, and read back its list, figures and register file. The constructor sets clock and
 * locale before any test calls Start, so the window meets them from its first moment. The
 * destructor destroys the window before restoring the defaults, so the window never runs under the
 * restored settings. Every control helper looks through window_, so each needs Start to have run.
 */
#include "tests/ui/support/MainWindowFixture.h"

#include "core/Clock.h"
#include "tests/register/file/RegisterTestSupport.h"
#include "tests/support/ControlById.h"
#include "tests/support/UserInput.h"
#include "ui/mainwindow/AutomaticCopies.h"
#include "ui/platform/DatePicker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>

void ClickOk(QDialog& dialog) {
    Click(ControlById<QPushButton>(&dialog, kOkButtonId));
}

void ClickCancel(QDialog& dialog) {
    Click(ControlById<QPushButton>(&dialog, kCancelButtonId));
}

const CalendarDate MainWindowTest::kToday = MakeDate(2016, 7, 5);

MainWindowTest::MainWindowTest() {
    // The register's copies have tests of their own.
    SetAutomaticCopiesForTesting(false);
    // The clock stays fixed at this day for the whole test unless the test calls SetToday again,
    // and the destructor clears it.
    SetToday(kToday);
    // Numbers and dates are shown and parsed the Spanish way, for example with a decimal comma as
    // in 2,00.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
}

MainWindowTest::~MainWindowTest() {
    // The window goes first, while clock, locale and copies setting are still the test's.
    window_.reset();
    SetClockForTesting({});
    QLocale::setDefault(QLocale::c());
    // Turns back on what the constructor turned off, so tests outside this fixture find the
    // default.
    SetAutomaticCopiesForTesting(true);
}

CTasvelDlg& MainWindowTest::Start(std::vector<ScriptedDialogOps::ModalScript> settingsScripts) {
    // The default About script only presses its OK button.
    return Start([](QDialog& about) { ClickOk(about); }, std::move(settingsScripts));
}

CTasvelDlg& MainWindowTest::Start(ScriptedDialogOps::ModalScript about,
                                  std::vector<ScriptedDialogOps::ModalScript> settingsScripts) {
    // Scripts are queued before the window exists because start-up opens its modal dialogs at
    // once, and each takes the next queued script in turn: the About box first, then one per
    // settings dialog.
    ops_.QueueModalScript(std::move(about));
    for (auto& script : settingsScripts) {
        ops_.QueueModalScript(std::move(script));
    }
    window_ = std::make_unique<CTasvelDlg>();
    // Modal, as DoModal shows it, so the dialogs it opens find it as their owner.
    window_->setAttribute(Qt::WA_ShowModal, true);
    window_->show();
    // A window manager gives the activation back to the window when its last dialog closes;
    // the offscreen platform leaves that to us.
    window_->activateWindow();
    // A window that never becomes active fails the test, but it is still returned.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    return *window_;
}

void MainWindowTest::StoreEstablishment() {
    StoreSettings({{"Tipo Hotel", 1},
                   {"Nombre Hotel", "Hotel Sol"},
                   {"req_referencia", 1},
                   {"req_nombre", 1},
                   {"imprimir", 0}});
}

void MainWindowTest::SetToday(CalendarDate date) {
    // Every reading of the clock gives this date at 10:00:00, so time does not move during a test.
    SetClockForTesting([date] { return LocalDateTime{date, 10, 0, 0}; });
}

QLineEdit* MainWindowTest::Edit(const ControlKey& control) {
    return FindControl<QLineEdit>(window_.get(), control);
}

DatePicker* MainWindowTest::Picker(const ControlKey& control) {
    return FindControl<DatePicker>(window_.get(), control);
}

QPushButton* MainWindowTest::Button(const ControlKey& control) {
    return FindControl<QPushButton>(window_.get(), control);
}

QLabel* MainWindowTest::Label(const ControlKey& control) {
    return FindControl<QLabel>(window_.get(), control);
}

QTableView* MainWindowTest::List() {
    return ControlNamed<QTableView>(window_.get(), "arrivalsList");
}

std::vector<QStringList> MainWindowTest::ListRows() {
    // Reads the model behind the view, so hidden columns are included; 2 rows of 3 columns give
    // two lists of three texts.
    const QAbstractItemModel* model = List()->model();
    std::vector<QStringList> rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column) {
            // data() with no role reads the display role; a cell with no value gives an empty
            // text.
            cells << model->index(row, column).data().toString();
        }
        rows.push_back(cells);
    }
    return rows;
}

QStringList MainWindowTest::Figures() {
    return {Edit("brutoEdit")->text(), Edit("ivaEdit")->text(), Edit("totalEdit")->text()};
}

void MainWindowTest::Type(const ControlKey& key, const QString& text) {
    QWidget* control = FindControl<QWidget>(window_.get(), key);
    // The Tab focus reason makes the control react as when the clerk tabs into it.
    control->setFocus(Qt::TabFocusReason);
    TypeText(control, text);
}

void MainWindowTest::Retype(const ControlKey& key, const QString& text) {
    QWidget* control = FindControl<QWidget>(window_.get(), key);
    control->setFocus(Qt::TabFocusReason);
    // Clearing first keeps the typed text from joining what the control already held.
    ClearText(control);
    TypeText(control, text);
}

void MainWindowTest::TypeDate(const ControlKey& control, const QString& digits) {
    DatePicker* picker = Picker(control);
    picker->setFocus(Qt::TabFocusReason);
    // With the day section selected the digits fill day, then month, then year, left to right.
    picker->setSelectedSection(QDateTimeEdit::DaySection);
    TypeText(picker, digits);
}

void MainWindowTest::FillStay(const QString& ref, const QString& name, const QString& persons) {
    // Retype rather than Type, so leftovers from an earlier stay are replaced.
    Retype("referenceEdit", ref);
    Retype("nameEdit", name);
    Retype("personsEdit", persons);
}

void MainWindowTest::SettleCopies() {
    // Lets the copy queued by start-up begin; without this, Busy could read false only because the
    // copy had not started yet.
    QCoreApplication::processEvents();
    auto* copies = window_->findChild<AutomaticCopies*>();
    ASSERT_NE(copies, nullptr);
    // The wait is capped at 20 seconds; qWait processes events between checks so the copy can go
    // on.
    const QDeadlineTimer deadline(20000);
    while (copies->Busy() && !deadline.hasExpired()) {
        QTest::qWait(5);
    }
    // Still busy at the deadline fails the test.
    ASSERT_FALSE(copies->Busy());
}

std::vector<std::vector<std::string>> MainWindowTest::FileRows() {
    // RawRows reads datos.nxd directly, not through the window's register.
    return RawRows("datos.nxd", "SELECT * FROM base");
}
