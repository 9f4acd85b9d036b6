#pragma once

#include "printing/StayReceipt.h"
#include "printing/StayReceiptFields.h"

class QAbstractItemModel;
class QWidget;
class StayRegister;

// Receipts of stays listed in the main window's arrivals and in the summary, taken from a row's
// cells as the list shows them.

// A row of today's arrivals (id, ref, nombre, llegada, salida, p., total). Bruto and IVA
// are read from the register, their failures shown in boxes owned by owner; a stay no longer
// in the register leaves both empty, and so does a row without a record id.
ReceiptFields TodaysArrivalsReceipt(const QAbstractItemModel& model, int row, QWidget* owner,
                                    StayRegister& stays);

// A row of the summary (id, ref, nombre, llegada, salida, pax, precio, bruto, iva, total):
// every value from the cells, the register is not read (AddExemptLines reads the exempt
// persons).
ReceiptFields SummaryReceipt(const QAbstractItemModel& model, int row);

// The receipt's lines of the row's exempt persons, read from the register; none when it has
// none or they cannot be read.
void AddExemptLines(ReceiptFields& fields, const QAbstractItemModel& model, int row,
                    StayRegister& stays);
