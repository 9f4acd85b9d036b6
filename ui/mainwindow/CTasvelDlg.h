#pragma once

#include "core/Categories.h"
#include "core/Dates.h"
#include "core/ProgramIdentity.h"
#include "core/RateSchedule.h"
#include "desk/SaveKey.h"
#include "desk/StayEntry.h"
#include "register/StayRegister.h"
#include "register/factory/RegisterFactory.h"
#include "settings/SettingsReaders.h"
#include "ui/platform/PlatformDialog.h"

#include <QIcon>

#include <cstdint>
#include <memory>
#include <optional>

class ArrivalsModel;
class AutomaticCopies;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QLabel;

namespace Ui {
class CTasvelDlg;
}

// The main window "Gestión impuesto del turismo sostenible en Baleares": the stay entry form on
// the left, today's arrivals on the right, the menu and the toolbar. It owns the register for
// its whole life: opened when the window starts, closed whichever way the window ends. It holds
// the establishment's current rate and the figures of the last calculation.
class CTasvelDlg : public PlatformDialog {
    Q_OBJECT
  public:
    // The register file, in the directory the program runs in, unless the settings name a
    // register on a database server.
    static inline const QString kRegisterFile = QString::fromLatin1(ProgramIdentity::kRegisterFile);

    explicit CTasvelDlg(QWidget* parent = nullptr);
    ~CTasvelDlg() override;

    // Empties today's arrivals and fills the list again for today's date as it is now.
    void RefreshTodaysArrivals();

    // The register; the dialogs opened from this window work on it.
    StayRegister& Register() { return *db_; }

    // The line along the window's bottom edge where passing notices are shown.
    QStatusBar* StatusBar() const { return statusBar_; }

    // Every way the window ends passes here; the register is closed first.
    void done(int result) override;

  protected:
    bool OnInitDialog() override;

    // "Resumen": runs the summary dialog.
    virtual void OnResumen();

  private:
    void SetUpColours();
    void SetUpBars();
    void SetUpArrivalsList();
    void SetUpForm();

    // The commands of the menu and the toolbar.
    void ShowAboutBox();
    void OnAjustes();
    void OnSalir();

    bool OpenRegister();
    void InsertArrivalsColumns();
    void FillTodaysArrivals();
    // Once the register is open: its table readied, today's arrivals filled, other desks'
    // changes followed.
    void StartUsingRegister();
    // A register on a server that was lost or could not be opened: shown in the status bar
    // while it is out of reach, put to use (or read again) once it is back.
    void OnRegisterReach(bool reached);
    void ShowRegisterState();
    // A register whose exemptions cannot be read or stored still serves; the clerk is told.
    void WarnOfExemptionsProblem(QWidget* owner);
    void AskForCategoryUntilValid();
    void ApplyCategory(std::int32_t category);
    void ShowEstablishment(std::int32_t category);

    // The stay entry form.
    void OnCalcular();
    void OnGuardar();
    void ResetQuoteDisplay();
    void ShowQuote();
    void ClearFormForNextGuest();
    // "Exentos…": the stay's exempt persons, by reason; a change withdraws the figures.
    void OnExentos();
    void ShowExemptions();
    bool RequiredFieldsPresent(const StayDraft& stay);
    void PrintSavedStayReceipt();

    // The controls, named by their role in CTasvelDlg.ui, where their ids are too.
    std::unique_ptr<Ui::CTasvelDlg> ui_;
    QMenuBar* menuBar_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QLabel* registerState_ = nullptr; // in the status bar: the register out of reach
    ArrivalsModel* arrivals_ = nullptr;

    QIcon icon_;
    EstablishmentCategory category_ = -1;         // the applied category; none until one is
    RateRule rateRule_ = RateRule::OriginalTable; // which rates "calcular" and "guardar" use
    StayExemptions exemptions_; // of the stay being entered; none until "Exentos…" sets them
    // The stay of the last "calcular", with the reference and name of its last "guardar".
    std::optional<QuotedStay> quoted_;
    // Made by each "calcular": a second "guardar" of the same figures (after a failure that
    // may have stored them) is recognised by the register and stores nothing new.
    SaveKey saveKey_;
    QString registerLocation_ = RegisterLocation(SettingsStore());
    std::unique_ptr<StayRegister> db_ = MakeStayRegister(registerLocation_);
    bool registerInUse_ = false;        // opened and readied (StartUsingRegister ran)
    AutomaticCopies* copies_ = nullptr; // the register's daily and closing copies
};
