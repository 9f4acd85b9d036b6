#pragma once

#include "printing/StayReceipt.h"

#include <QString>

#include <functional>

class PrintPage;
class QStatusBar;
class QWidget;

// Printing from the windows. A printout that cannot be printed never passes in silence: the clerk
// is told what was not printed and how to have it later, and the work goes on.

// What the clerk is told when there is no default printer.
struct NotPrinted {
    QString what;  // "no se imprimió el listado"
    QString later; // how to have it printed later, one or two sentences
};

// The whole notice: "No hay impresora predeterminada: <what>. <later>"
QString NotPrintedText(const NotPrinted& notice);

// Opens a job named documentName on the default printer and hands it to layOut, which lays the
// printout out and closes the job. Without a default printer nothing is printed and the notice
// is given: in a warning box owned by owner the first time, and on the status bar of the
// nearest window above owner that has one, where it stays until another notice replaces it;
// once that status bar has shown the box's notice, later notices go there only. True when the
// printout went to the printer.
bool PrintForClerk(QWidget* owner, const QString& documentName,
                   const std::function<void(PrintPage&)>& layOut, const NotPrinted& notice);

// A stay's receipt, "Factura", on the default printer; without one, the notice names the stay by
// its reference and guest name and adds `later`.
bool PrintReceiptForClerk(QWidget* owner, const ReceiptFields& fields,
                          const Establishment& establishment, const QString& later);

// "el recibo de la estancia A-17 (Zid Vedo)"; without a reference "… de la estancia de Zid Vedo",
// without either "el recibo de la estancia".
QString ReceiptOfStay(const QString& reference, const QString& name);

// The status bar of owner or of the nearest window above it that has one; null when none has.
QStatusBar* StatusBarAbove(QWidget* owner);
