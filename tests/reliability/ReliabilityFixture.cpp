#include "tests/reliability/ReliabilityFixture.h"

#include "register/file/RegisterStatements.h"
#include "tests/support/UserInput.h"
#include "tests/ui/StoredStays.h"
#include "ui/mainwindow/MainWindowBars.h"
#include "ui/platform/ControlById.h"
#include "ui/records/RecordListActions.h"
#include "ui/summary/CReportDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

void StaysWindowTest::StoreTodaysStays(const QStringList& names) {
    RegisterDatabase db;
    ASSERT_TRUE(db.Open(CTasvelDlg::kRegisterFile));
    ASSERT_TRUE(db.Execute(CreateBaseTable()));
    int number = 0;
    for (const QString& name : names) {
        ASSERT_TRUE(db.Execute(InsertStay(
            Stay(QStringLiteral("R-%1").arg(++number), name, kToday, AddDays(kToday, 3)))));
    }
}

void StaysWindowTest::Calcular() {
    Click(Button(CTasvelDlg::kCalcularButton));
}

void StaysWindowTest::Guardar() {
    Click(Button(CTasvelDlg::kGuardarButton));
}

void StaysWindowTest::SelectRow(int row) {
    QTableView* list = List();
    list->setFocus();
    list->scrollTo(list->model()->index(row, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(row, 1)).center());
}

void StaysWindowTest::RightClickRow(int row) {
    QTableView* list = List();
    list->scrollTo(list->model()->index(row, 1));
    const QPoint at = list->visualRect(list->model()->index(row, 1)).center();
    QTest::mouseClick(Window().windowHandle(), Qt::RightButton, Qt::NoModifier,
                      list->viewport()->mapTo(&Window(), at));
}

void StaysWindowTest::RunSummary(std::function<void(QDialog&)> script) {
    ops_.QueueModalScript(std::move(script));
    Click(ControlById<QAbstractButton>(window_.get(), kCommandResumen));
}

QStringList StaysWindowTest::SummaryRefs(QDialog& summary) {
    const QAbstractItemModel& model =
        *ControlById<QTableView>(&summary, CReportDlg::kList)->model();
    QStringList refs;
    for (int row = 0; row < model.rowCount(); ++row) {
        refs << CellText(model, row, 1);
    }
    return refs;
}

QStringList StaysWindowTest::SummaryTotals(QDialog& summary) {
    QStringList totals;
    for (const int id : {CReportDlg::kRecordsEdit, CReportDlg::kPersonsEdit, CReportDlg::kBrutoEdit,
                         CReportDlg::kIvaEdit, CReportDlg::kTotalEdit}) {
        totals << ControlById<QLineEdit>(&summary, id)->text();
    }
    return totals;
}

void StaysWindowTest::FilterByName(QDialog& summary, const QString& name) {
    auto* edit = ControlById<QLineEdit>(&summary, CReportDlg::kNameEdit);
    edit->setFocus();
    edit->setText(name);
    Click(ControlById<QPushButton>(&summary, CReportDlg::kFiltrarButton));
}

std::string StaysWindowTest::IntegrityCheck() {
    RegisterDatabase db;
    QStringList lines;
    if (!db.Open(CTasvelDlg::kRegisterFile)) {
        return db.LastOpenError().toStdString();
    }
    db.Execute(
        {"PRAGMA integrity_check", {}}, [&lines](const RegisterRow& row) { lines << row.text(0); },
        [&lines](const QString& failure) { lines << failure; });
    return lines.join(u'\n').toStdString();
}
