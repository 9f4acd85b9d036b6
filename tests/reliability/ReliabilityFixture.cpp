#include "tests/reliability/ReliabilityFixture.h"

#include "register/RegisterStatements.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/UserInput.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

void StaysWindowTest::StoreTodaysStays(const QStringList& names) {
    RegisterDatabase db;
    ASSERT_TRUE(db.Open(CTasvelDlg::kRegisterFile));
    ASSERT_TRUE(db.Execute(CreateBaseTable()));
    int number = 0;
    for (const QString& name : names) {
        StayRecord stay;
        stay.ref = QStringLiteral("R-%1").arg(++number);
        stay.nombre = name;
        stay.llegada = kToday;
        stay.salida = AddDays(kToday, 3);
        stay.pax = 2;
        stay.precio = 2.0f;
        stay.bruto = 12.0;
        stay.iva = 1.2;
        stay.total = 13.2;
        ASSERT_TRUE(db.Execute(InsertStay(stay)));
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

std::string StaysWindowTest::IntegrityCheck() {
    const auto rows = RawRows(CTasvelDlg::kRegisterFile.toStdString(), "PRAGMA integrity_check");
    std::string result;
    for (const auto& row : rows) {
        result += (result.empty() ? "" : "\n") + row.at(0);
    }
    return result;
}
