#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class QAbstractItemModel;
class QAbstractItemView;
class QWidget;
class StayRegister;

// What the clerk does with stays listed in the main window's arrivals and in the summary:
// print a stay's receipt again, open it in the record editor, delete the selected stays. The
// actions read the rows' texts from the list, the stay's id by kRecordIdRole, and act on the
// selection, never on the row under the pointer.

// Which list the rows come from: their columns differ.
enum class RecordListLayout {
    TodaysArrivals, // id, ref, nombre, llegada, salida, p., total
    Summary,        // id, ref, nombre, llegada, salida, pax, precio, bruto, iva, total
};

// The ids the context menu's actions carry as data.
enum RecordMenuItem : int { kMenuImprimir = 1, kMenuModificar = 2, kMenuBorrar = 3 };

// The text a cell shows; empty for a cell the model does not have.
QString CellText(const QAbstractItemModel& model, int row, int column);

// Rows with a selected cell.
int SelectedRowCount(const QAbstractItemView& view);
// The topmost selected row, or -1.
int FirstSelectedRow(const QAbstractItemView& view);

// Asks "¿Borrar n registros?" and on Yes deletes the selected stays one by one from the top,
// each removed from the list even when its statement failed (the failure shown in a box owned
// by owner). True when the clerk confirmed; with nothing selected nothing is asked.
bool DeleteSelectedRows(QAbstractItemView& view, QWidget* owner, StayRegister& stays);

// Prints the receipt of the topmost selected row; without a default printer the clerk is told.
void PrintSelectedRow(const QAbstractItemView& view, QWidget* owner, StayRegister& stays,
                      RecordListLayout layout);

// Opens the topmost selected row in the record editor and returns when it closes.
void EditSelectedRow(const QAbstractItemView& view, StayRegister& stays);

// The owner's own follow-ups: after the editor closes (however it closed), and after a
// deletion the clerk confirmed.
struct RecordListHooks {
    std::function<void()> afterEdit;
    std::function<void()> afterConfirmedDelete;
};

// Wires the list to the actions for as long as it lives:
// - a right click in the list runs the context menu at the pointer (on the list's empty part
//   after clearing the selection): "Imprimir" and "Modificar", enabled for exactly one selected
//   row, a separator, and "Borrar", enabled for one or more, each a QAction with its
//   RecordMenuItem as data;
// - the Menu key and Shift+F10 run it under the current row, scrolled into sight, choosing that
//   row as a right click would: outside the selection it becomes the selection, inside it the
//   selection stays; without a current row the menu opens at the list's top left corner;
// - the Delete key (whatever modifiers are held) deletes the selected stays.
// The register must outlive the list.
void ConnectRecordListActions(QAbstractItemView& view, QWidget* owner, StayRegister& stays,
                              RecordListLayout layout, RecordListHooks hooks);
