/*
 * Carries out the summary's file and period buttons over the rows and figures the dialog already
 * shows. The constructor copies the listing button's enabled state onto the other buttons, and an
 * event filter on that button copies it again on each change, so the dialog only toggles that one
 * button. Each save asks for a path in the current folder named after the pickers' range, does
 * nothing when the choice is cancelled, and leaves any failure box to the saving functions.
 */
#include "ui/summary/SummaryFileActions.h"

#include "printing/RegisterListing.h"
#include "printing/RegisterListingSource.h"
#include "reports/StayListText.h"
#include "settings/SettingsReaders.h"
#include "ui/platform/DialogOps.h"
#include "ui/summary/CPeriodosDlg.h"
#include "ui/summary/FileSaving.h"
#include "ui/summary/StayListModel.h"

#include <QAbstractButton>
#include <QDir>
#include <QEvent>
#include <QWidget>

SummaryFileActions::SummaryFileActions(QWidget& dialog, const StayListModel& stays,
                                       const RegisterListingSource& shown, QAbstractButton& listado,
                                       std::vector<QAbstractButton*> buttons)
    : QObject(&dialog), dialog_(dialog), stays_(stays), shown_(shown), listado_(listado),
      buttons_(std::move(buttons)) {
    // The filter catches only later EnabledChange events, so the loop below copies the state the
    // button already has.
    listado_.installEventFilter(this);
    for (QAbstractButton* button : buttons_) {
        button->setEnabled(listado_.isEnabled());
    }
}

bool SummaryFileActions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &listado_ && event->type() == QEvent::EnabledChange) {
        for (QAbstractButton* button : buttons_) {
            button->setEnabled(listado_.isEnabled());
        }
    }
    // The event is never consumed: the button still handles its own change.
    return QObject::eventFilter(watched, event);
}

void SummaryFileActions::ExportCsv() {
    const QString path =
        Dialogs().ChooseSaveFile(&dialog_, QStringLiteral("Exportar CSV"),
                                 SuggestedPath(QStringLiteral("registro"), QStringLiteral("csv")),
                                 QStringLiteral("Archivos CSV (*.csv)"));
    if (!path.isEmpty()) {
        // The CSV comes from the model's rows, not from the register, so stays deleted from the
        // list are left out.
        SaveBytesToFile(&dialog_, path, StayListCsv(stays_.Stays()));
    }
}

void SummaryFileActions::SavePdf() {
    const QString path =
        Dialogs().ChooseSaveFile(&dialog_, QStringLiteral("Guardar PDF"),
                                 SuggestedPath(QStringLiteral("listado"), QStringLiteral("pdf")),
                                 QStringLiteral("Documentos PDF (*.pdf)"));
    if (path.isEmpty()) {
        return;
    }
    // Read on every save, so settings changed while the dialog is open reach the next PDF.
    const Establishment establishment = EstablishmentForPrinting(SettingsStore());
    SavePdfToFile(&dialog_, path, QStringLiteral("Listado"),
                  [&](PrintPage& page) { PrintRegisterListingOn(page, shown_, establishment); });
}

void SummaryFileActions::ShowPeriods() {
    CPeriodosDlg periods(stays_.Stays(), listedRange_, PickerRange(), &dialog_);
    periods.DoModal();
}

ArrivalRange SummaryFileActions::PickerRange() const {
    return {shown_.FromDate(), shown_.ToDate()};
}

QString SummaryFileActions::SuggestedPath(const QString& prefix, const QString& suffix) const {
    // Relative to the process's current folder: prefix "listado" and suffix "pdf" give
    // listado_<from>_<to>.pdf there.
    return QDir::current().filePath(RangeFileName(prefix, PickerRange(), suffix));
}

QString RangeFileName(const QString& prefix, const ArrivalRange& range, const QString& suffix) {
    return QStringLiteral("%1_%2_%3.%4")
        .arg(prefix, QString::fromStdString(FormatIsoDate(range.first)),
             QString::fromStdString(FormatIsoDate(range.second)), suffix);
}
