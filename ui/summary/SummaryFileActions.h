#pragma once

#include "core/Dates.h"

#include <QObject>

#include <optional>
#include <utility>
#include <vector>

class QAbstractButton;
class QWidget;
class RegisterListingSource;
class StayListModel;

// Arrival dates from the first to the last, both included.
using ArrivalRange = std::pair<CalendarDate, CalendarDate>;

// The summary's files and figures: "Exportar CSV…" (the list's rows in the CSV form of the
// command line's list), "Guardar PDF…" (the register listing into a PDF file) and
// "Por periodos…" (the figures per month, quarter or year). All of them take the rows the list
// shows, never a fresh query, so they describe what the clerk sees; their buttons are enabled
// exactly while "Imprimir Listado" is, that is, while the list matches the filter shown.
class SummaryFileActions : public QObject {
    Q_OBJECT
  public:
    // `dialog` is the summary, owner of every box and dialog; `stays` its list's model and
    // `shown` what it shows (its pickers' range, its totals and list), which must outlive this.
    SummaryFileActions(QWidget& dialog, const StayListModel& stays,
                       const RegisterListingSource& shown, QAbstractButton& listado,
                       std::vector<QAbstractButton*> buttons);

    // The range of arrivals the list was last filled with; none when it holds every stay.
    void SetListedRange(std::optional<ArrivalRange> range) { listedRange_ = range; }

    void ExportCsv();
    void SavePdf();
    void ShowPeriods();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    ArrivalRange PickerRange() const;
    QString SuggestedPath(const QString& prefix, const QString& suffix) const;

    QWidget& dialog_;
    const StayListModel& stays_;
    const RegisterListingSource& shown_;
    QAbstractButton& listado_;
    std::vector<QAbstractButton*> buttons_;
    std::optional<ArrivalRange> listedRange_;
};

// The file name offered for a range: prefix_AAAA-MM-DD_AAAA-MM-DD.suffix.
QString RangeFileName(const QString& prefix, const ArrivalRange& range, const QString& suffix);
