#pragma once

#include "core/Dates.h"
#include "tests/support/ControlKey.h"
#include "tests/support/FakePrintPage.h"
#include "tests/support/RawSettings.h"
#include "tests/support/ScriptedDialogOps.h"
#include "tests/support/TempDir.h"
#include "ui/mainwindow/CTasvelDlg.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

class DatePicker;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// Ids of the settings dialog's buttons and of the About box's "Aceptar".
void ClickOk(QDialog& dialog);
void ClickCancel(QDialog& dialog);

// The main window as a clerk meets it: in a temporary working directory with its own settings,
// on 5 July 2016 at 10:00, under a Spanish locale, with boxes and dialogs answered by a script
// and print jobs caught by a fake printer.
class MainWindowTest : public ::testing::Test {
  protected:
    static const CalendarDate kToday;

    MainWindowTest();
    ~MainWindowTest() override;

    // Shows the main window as the program does: the About box is accepted, then each settings
    // dialog the start-up shows runs the next of settingsScripts (none expected by default).
    CTasvelDlg& Start(std::vector<ScriptedDialogOps::ModalScript> settingsScripts = {});
    // The same with the About box run by a script of the test's own.
    CTasvelDlg& Start(ScriptedDialogOps::ModalScript about,
                      std::vector<ScriptedDialogOps::ModalScript> settingsScripts);

    // A configured establishment: Hotel 5* (2,00 € a night), name "Hotel Sol", nothing printed.
    static void StoreEstablishment();

    static void SetToday(CalendarDate date);

    CTasvelDlg& Window() { return *window_; }
    QLineEdit* Edit(const ControlKey& control);
    DatePicker* Picker(const ControlKey& control);
    QPushButton* Button(const ControlKey& control);
    QLabel* Label(const ControlKey& control);
    QTableView* List();

    // The texts of the list's rows, cell by cell.
    std::vector<QStringList> ListRows();
    // The three figures: bruto, IVA and total.
    QStringList Figures();

    // Focuses the control and types into it, as the clerk does.
    void Type(const ControlKey& control, const QString& text);
    // Replaces the control's text by the typed text.
    void Retype(const ControlKey& control, const QString& text);
    // Types a date, written DDMMYYYY, into a picker, from its day on.
    void TypeDate(const ControlKey& control, const QString& digits);
    // Fills reference, name and persons; the dates stay as they are.
    void FillStay(const QString& ref, const QString& name, const QString& persons);

    // Lets the start's copy of the register begin, then waits until no copy is being written or
    // checked.
    void SettleCopies();

    // The rows of table base as SQLite reads them from the file, over a connection of its own.
    static std::vector<std::vector<std::string>> FileRows();

    ScopedTestDirectory dir_;
    ScriptedDialogOps ops_;
    FakePrinter printer_;
    std::unique_ptr<CTasvelDlg> window_;
};
