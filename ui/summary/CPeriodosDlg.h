#pragma once

#include "reports/PeriodFigures.h"
#include "ui/platform/PlatformDialog.h"
#include "ui/summary/SummaryFileActions.h"

#include <QRect>

#include <memory>
#include <optional>

class QStandardItemModel;
class StayList;

namespace Ui {
class CPeriodosDlg;
}

// "Por periodos": the figures of the summary's listed stays per month, quarter or year of
// arrival, for the tax declaration: stays, persons, person-nights and amounts, with the
// person-nights split by season and by the first eight nights against the later ones, and a
// total line. The table is read-only; it prints, goes into a PDF file or a CSV file.
class CPeriodosDlg : public PlatformDialog {
    Q_OBJECT
  public:
    // `stays`: the rows the summary lists, which must outlive the dialog. `listedRange`: the
    // arrivals they were selected from (none: every stay), over which the periods run.
    // `shownRange`: the summary's pickers, printed and offered in file names as the listing
    // does.
    CPeriodosDlg(const StayList& stays, std::optional<ArrivalRange> listedRange,
                 ArrivalRange shownRange, QWidget* parent = nullptr);
    ~CPeriodosDlg() override;

    // The choices of the period box, in order.
    static constexpr PeriodKind kKinds[] = {PeriodKind::Month, PeriodKind::Quarter,
                                            PeriodKind::Year};

    // The room on the screen the dialog may take when its columns need more than its own
    // width (by default the available part of its screen); the dialog fits itself at once.
    void SetScreenRoom(const QRect& room);

  protected:
    bool OnInitDialog() override;

  private:
    void Recount();
    void ShowTable();
    // Widens the dialog, the table and the controls along its right edge so that every column
    // shows whole without sideways scrolling, as far as the screen's room allows.
    void FitColumns();
    PeriodKind ChosenKind() const;
    void OnImprimir();
    void OnGuardarPdf();
    void OnExportarCsv();

    std::unique_ptr<Ui::CPeriodosDlg> ui_;
    const StayList& stays_;
    std::optional<ArrivalRange> listedRange_;
    ArrivalRange shownRange_;
    QStandardItemModel* model_;
    std::optional<PeriodFiguresTable> table_; // none when the range holds too many periods
    std::optional<QRect> screenRoom_;
};
