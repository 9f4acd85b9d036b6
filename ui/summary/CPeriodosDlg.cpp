/*
 * Shows the summary's stays counted per month, quarter or year of arrival in a read-only table,
 * and hands the same counts to printing, a PDF file and a CSV file. The constructor only builds
 * and wires the controls. Recount does the first count from OnInitDialog and counts again on each
 * change of the period box, keeping the result in table_, or none with a message when the periods
 * are too many. ShowTable rebuilds the model from table_ and enables the three output buttons only
 * when there is a table. FitColumns then widens the dialog to what the columns need, bounded by
 * the screen room that SetScreenRoom can replace.
 */
#include "ui/summary/CPeriodosDlg.h"

#include "desk/PeriodFiguresCount.h"

#include "printing/PeriodFiguresPrintout.h"
#include "reports/PeriodFiguresText.h"
#include "settings/SettingsReaders.h"
#include "ui/platform/DialogOps.h"
#include "ui/platform/DialogUnits.h"
#include "ui/records/ClerkPrinting.h"
#include "ui/summary/FileSaving.h"

#include "ui_CPeriodosDlg.h"

#include <QDir>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyle>

#include <algorithm>

namespace {

PeriodFiguresPrint PrintedFigures(const PeriodFiguresTable& table, const ArrivalRange& range) {
    // The printout is dated by the shown range, the summary's pickers, not by the range the counts
    // ran over.
    return {range.first,
            range.second,
            QString::fromUtf16(kPeriodFiguresNote),
            PeriodFiguresHeadings(),
            PeriodFiguresLines(table, AmountForm::Shown),
            ExemptFiguresPrintLines(table.total)};
}

// A heading as the table's header shows it: its words on lines of their own, so that the
// columns stay narrow enough for all of them across the screen.
QString ShownHeading(const QString& heading) {
    // The copy is needed because replace works in place and heading is const; a heading of two
    // words becomes two lines.
    return QString(heading).replace(u' ', u'\n');
}

} // namespace

CPeriodosDlg::CPeriodosDlg(const StayList& stays, std::optional<ArrivalRange> listedRange,
                           ArrivalRange shownRange, QWidget* parent)
    : PlatformDialog(parent), ui_(std::make_unique<Ui::CPeriodosDlg>()), stays_(stays),
      listedRange_(listedRange), shownRange_(shownRange), model_(new QStandardItemModel(this)) {
    ApplyDialogTemplateFont(this);
    ui_->setupUi(this);
    ui_->comboPeriodo->addItems(
        {QStringLiteral("Mes"), QStringLiteral("Trimestre"), QStringLiteral("Año")});
    ui_->comboPeriodo->setCurrentIndex(1); // the declaration is quarterly
    // The label shows the pickers' dates, while the counts run over listedRange.
    ui_->labelRango->setText(
        QStringLiteral("Llegadas entre %1 y %2")
            .arg(QString::fromStdString(FormatDisplayDate(shownRange.first)),
                 QString::fromStdString(FormatDisplayDate(shownRange.second))));
    ui_->labelNota->setText(QString::fromUtf16(kPeriodFiguresNote));

    QTableView* table = ui_->tablePeriodos;
    table->setModel(model_);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The index was set to the quarter before this connection, so setting it triggers no count
    // from the constructor.
    connect(ui_->comboPeriodo, &QComboBox::currentIndexChanged, this, &CPeriodosDlg::Recount);
    connect(ui_->buttonImprimir, &QPushButton::clicked, this, &CPeriodosDlg::OnImprimir);
    connect(ui_->buttonGuardarPdf, &QPushButton::clicked, this, &CPeriodosDlg::OnGuardarPdf);
    connect(ui_->buttonExportarCsv, &QPushButton::clicked, this, &CPeriodosDlg::OnExportarCsv);
    connect(ui_->buttonCerrar, &QPushButton::clicked, this, &CPeriodosDlg::reject);
}

CPeriodosDlg::~CPeriodosDlg() = default;

bool CPeriodosDlg::OnInitDialog() {
    // The constructor leaves the table empty; the first count runs here, when the dialog opens.
    Recount();
    return true;
}

PeriodKind CPeriodosDlg::ChosenKind() const {
    // An empty box gives -1, which clamps to 0 and so to Month; any index past the end falls back
    // to Year.
    const int index = std::clamp(ui_->comboPeriodo->currentIndex(), 0, 2);
    return kKinds[index];
}

void CPeriodosDlg::Recount() {
    // Without a listed range both ends stay open and every stay is counted.
    const std::optional<CalendarDate> from =
        listedRange_ ? std::optional(listedRange_->first) : std::nullopt;
    const std::optional<CalendarDate> to =
        listedRange_ ? std::optional(listedRange_->second) : std::nullopt;
    PeriodFiguresCount count = CountPeriodFigures(stays_, ChosenKind(), from, to);
    table_ = std::move(count.table);
    // With too many periods no table comes back; the message gives count.periodCount, and the
    // table shows its headings only.
    if (!table_) {
        Dialogs().ShowMessageBox(this,
                                 QStringLiteral("Demasiados periodos (%1): acote las llegadas "
                                                "con Desde y Hasta, o agrupe por trimestre o "
                                                "año.")
                                     .arg(count.periodCount),
                                 {}, BoxStyle::Plain);
    }
    ShowTable();
}

void CPeriodosDlg::ShowTable() {
    model_->clear();
    // The exempt persons' columns where the range has any.
    const bool exempt = table_ && !ExemptFiguresPrintLines(table_->total).isEmpty();
    QStringList headings =
        exempt ? PeriodFiguresHeadings() + ExemptFiguresHeadings() : PeriodFiguresHeadings();
    for (QString& heading : headings) {
        heading = ShownHeading(heading);
    }
    model_->setHorizontalHeaderLabels(headings);
    // The period's name in the first column reads left-aligned, while the header's default is
    // right.
    model_->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QPushButton* button :
         {ui_->buttonImprimir, ui_->buttonGuardarPdf, ui_->buttonExportarCsv}) {
        button->setEnabled(table_.has_value());
    }
    if (!table_) {
        FitColumns();
        return;
    }
    std::vector<QStringList> lines = PeriodFiguresLines(*table_, AmountForm::Shown);
    // Each line takes the exempt cells of its own period; the line past the last period is the
    // total line and takes the total's.
    for (std::size_t line = 0; exempt && line < lines.size(); ++line) {
        lines[line] += ExemptFiguresCells(
            line < table_->periods.size() ? table_->periods[line].figures : table_->total);
    }
    for (std::size_t line = 0; line < lines.size(); ++line) {
        QList<QStandardItem*> row;
        for (qsizetype column = 0; column < lines[line].size(); ++column) {
            auto* item = new QStandardItem(lines[line][column]);
            item->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                               : Qt::AlignRight | Qt::AlignVCenter);
            // The last line is the total line, shown bold.
            if (line + 1 == lines.size()) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            row.append(item);
        }
        model_->appendRow(row);
    }
    FitColumns();
}

void CPeriodosDlg::SetScreenRoom(const QRect& room) {
    screenRoom_ = room;
    FitColumns();
}

void CPeriodosDlg::FitColumns() {
    QTableView* table = ui_->tablePeriodos;
    table->resizeColumnsToContents();
    // The width the columns need, e.g. columns of 600 px in a frame of 1 px need 602.
    int needed = table->horizontalHeader()->length() + 2 * table->frameWidth();
    // Rows taller than the table bring a vertical scroll bar, whose width is added too.
    if (table->verticalHeader()->length() + table->horizontalHeader()->height() +
            2 * table->frameWidth() >
        table->height()) {
        needed += table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
    }
    // With no room set and no screen the room is invalid, and the growth is then not bounded.
    const QRect room = screenRoom_           ? *screenRoom_
                       : screen() != nullptr ? screen()->availableGeometry()
                                             : QRect();
    // The dialog's frame lies outside its own width.
    const int frame = std::max(0, frameGeometry().width() - width());
    // For example, with needed 900, table 700, a room 1000 wide, frame 10 and dialog 850, grow is
    // min(200, 140) = 140.
    int grow = needed - table->width();
    if (room.isValid()) {
        grow = std::min(grow, room.width() - frame - width());
    }
    // The dialog never shrinks: a table already wide enough, or no room left, leaves everything as
    // it is.
    if (grow <= 0) {
        return;
    }
    // The dialog, table and both labels grow by the same amount, and the close button moves so it
    // keeps its place at the right edge.
    setFixedSize(width() + grow, height());
    table->resize(table->width() + grow, table->height());
    for (QLabel* label : {ui_->labelRango, ui_->labelNota}) {
        label->resize(label->width() + grow, label->height());
    }
    ui_->buttonCerrar->move(ui_->buttonCerrar->x() + grow, ui_->buttonCerrar->y());
    // Kept on the screen, the room's left edge first.
    if (room.isValid() && isVisible()) {
        // For example, with a room from 0 to 1919, frame 10, width 900 and x 1200: right is 1910
        // and x becomes min(1200, 1010) = 1010, but never less than the room's left edge.
        const int right = room.right() + 1 - frame;
        move(std::max(room.left(), std::min(x(), right - width())), y());
    }
}

void CPeriodosDlg::OnImprimir() {
    // The button is enabled only with a table, so table_ holds a value here.
    const PeriodFiguresPrint figures = PrintedFigures(*table_, shownRange_);
    // The establishment is read from the settings afresh on each print.
    const Establishment establishment = EstablishmentForPrinting(SettingsStore());
    PrintForClerk(
        this, QStringLiteral("Periodos"),
        [&](PrintPage& page) { PrintPeriodFiguresOn(page, figures, establishment); },
        {QStringLiteral("no se imprimieron las cifras por periodos"),
         QStringLiteral("Con «Guardar PDF…» quedan en un archivo PDF para imprimirlas después.")});
}

void CPeriodosDlg::OnGuardarPdf() {
    const QString path = Dialogs().ChooseSaveFile(
        this, QStringLiteral("Guardar PDF"),
        QDir::current().filePath(
            RangeFileName(QStringLiteral("periodos"), shownRange_, QStringLiteral("pdf"))),
        QStringLiteral("Documentos PDF (*.pdf)"));
    // An empty path saves nothing.
    if (path.isEmpty()) {
        return;
    }
    const PeriodFiguresPrint figures = PrintedFigures(*table_, shownRange_);
    const Establishment establishment = EstablishmentForPrinting(SettingsStore());
    SavePdfToFile(this, path, QStringLiteral("Periodos"),
                  [&](PrintPage& page) { PrintPeriodFiguresOn(page, figures, establishment); });
}

void CPeriodosDlg::OnExportarCsv() {
    const QString path = Dialogs().ChooseSaveFile(
        this, QStringLiteral("Exportar CSV"),
        QDir::current().filePath(
            RangeFileName(QStringLiteral("periodos"), shownRange_, QStringLiteral("csv"))),
        QStringLiteral("Archivos CSV (*.csv)"));
    if (!path.isEmpty()) {
        SaveBytesToFile(this, path, PeriodFiguresCsv(*table_));
    }
}
