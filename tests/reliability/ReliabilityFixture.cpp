#include "tests/reliability/ReliabilityFixture.h"

#include "register/file/RegisterStatements.h"
#include "tests/support/ControlById.h"
#include "tests/support/UserInput.h"
#include "tests/ui/support/StoredStays.h"
#include "ui/mainwindow/MainWindowBars.h"
#include "ui/records/RecordListActions.h"
#include "ui/summary/CReportDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

void StaysWindowTest::StoreTodaysStays(const QStringList& names) {
    RegisterDatabase db;
    // ASSERT_TRUE in a void helper returns only from this helper on failure; the calling test goes
    // on unless it checks for a fatal failure.
    ASSERT_TRUE(db.Open(CTasvelDlg::kRegisterFile));
    ASSERT_TRUE(db.Execute(CreateBaseTable()));
    int number = 0;
    for (const QString& name : names) {
        // The pre-increment numbers the first name "R-1", the second "R-2", and so on. Every stay
        // arrives today and leaves three days later.
        ASSERT_TRUE(db.Execute(InsertStay(
            Stay(QStringLiteral("R-%1").arg(++number), name, kToday, AddDays(kToday, 3)))));
    }
}

void StaysWindowTest::Calcular() {
    Click(Button("calcularButton"));
}

void StaysWindowTest::Guardar() {
    Click(Button("guardarButton"));
}

void StaysWindowTest::SelectRow(int row) {
    QTableView* list = List();
    list->setFocus();
    // Scrolling first makes visualRect give an on-screen rectangle. For a row outside the
    // viewport, the click point would miss the list.
    list->scrollTo(list->model()->index(row, 1));
    // The click goes to the viewport, the widget that receives mouse events in an item view, at
    // the centre of the row's column-1 cell.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(row, 1)).center());
}

void StaysWindowTest::RightClickRow(int row) {
    QTableView* list = List();
    list->scrollTo(list->model()->index(row, 1));
    const QPoint at = list->visualRect(list->model()->index(row, 1)).center();
    // The point is mapped from viewport into window coordinates and sent to the window handle. The
    // right click then enters through the window system rather than being delivered straight to
    // the list widget.
    QTest::mouseClick(Window().windowHandle(), Qt::RightButton, Qt::NoModifier,
                      list->viewport()->mapTo(&Window(), at));
}

void StaysWindowTest::RunSummary(std::function<void(QDialog&)> script) {
    // The script must be queued before the click that opens the modal dialog, because the dialog
    // is created inside that click.
    ops_.QueueModalScript(std::move(script));
    Click(ControlById<QAbstractButton>(window_.get(), kCommandResumen));
}

QStringList StaysWindowTest::SummaryRefs(QDialog& summary) {
    const QAbstractItemModel& model = *ControlNamed<QTableView>(&summary, "stayList")->model();
    QStringList refs;
    for (int row = 0; row < model.rowCount(); ++row) {
        // Column 1 of each row is collected in the model's row order, so a filtered or re-sorted
        // list shows up as a changed list.
        refs << CellText(model, row, 1);
    }
    return refs;
}

QStringList StaysWindowTest::SummaryTotals(QDialog& summary) {
    QStringList totals;
    // The order is fixed: records, persons, bruto, iva, total. Tests compare the result as a
    // five-element list.
    for (const char* id : {"recordsEdit", "personsEdit", "brutoEdit", "ivaEdit", "totalEdit"}) {
        totals << ControlNamed<QLineEdit>(&summary, id)->text();
    }
    return totals;
}

void StaysWindowTest::FilterByName(QDialog& summary, const QString& name) {
    auto* edit = ControlNamed<QLineEdit>(&summary, "nameEdit");
    edit->setFocus();
    edit->setText(name);
    Click(ControlNamed<QPushButton>(&summary, "filtrarButton"));
}

std::string StaysWindowTest::IntegrityCheck() {
    RegisterDatabase db;
    QStringList lines;
    if (!db.Open(CTasvelDlg::kRegisterFile)) {
        // When the file cannot be opened, the open error is returned in place of the check's
        // output, so a comparison with "ok" fails and shows the reason.
        return db.LastOpenError().toStdString();
    }
    // Result rows and failure messages go into the same list, in the order they arrive.
    db.Execute(
        {"PRAGMA integrity_check", {}}, [&lines](const RegisterRow& row) { lines << row.text(0); },
        [&lines](const QString& failure) { lines << failure; });
    return lines.join(u'\n').toStdString();
}
