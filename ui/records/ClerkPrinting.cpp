/*
 * Prints for the clerk and reports a missing default printer. PrintForClerk opens the job and
 * hands the page to the caller's layout; when no job opens, TellNotPrinted puts the notice on the
 * nearest status bar and, the first time for that bar, also in a warning box, remembered by a
 * property on the bar. With no bar at all, every notice comes as a box.
 */
#include "ui/records/ClerkPrinting.h"

#include "printing/PrintJobFactory.h"
#include "ui/platform/DialogOps.h"

#include <QStatusBar>
#include <QWidget>

namespace {

// Set on a status bar once a box has told its window's clerk that a printout was not printed.
constexpr char kToldProperty[] = "tasvelToldNotPrinted";

const QString kCaption = QStringLiteral("Impresora");

void TellNotPrinted(QWidget* owner, const NotPrinted& notice) {
    const QString text = NotPrintedText(notice);
    QStatusBar* bar = StatusBarAbove(owner);
    if (bar != nullptr) {
        bar->showMessage(text);
        // The property lives on the bar, so each window with its own bar gets one box, and later
        // notices there go to the bar alone.
        if (bar->property(kToldProperty).toBool()) {
            return;
        }
        bar->setProperty(kToldProperty, true);
    }
    // Where no status bar would keep the notice, every notice comes in its box.
    Dialogs().ShowMessageBox(owner, text, kCaption, BoxStyle::Warning);
}

} // namespace

QString NotPrintedText(const NotPrinted& notice) {
    return QStringLiteral("No hay impresora predeterminada: %1. %2").arg(notice.what, notice.later);
}

bool PrintForClerk(QWidget* owner, const QString& documentName,
                   const std::function<void(PrintPage&)>& layOut, const NotPrinted& notice) {
    const std::unique_ptr<PrintPage> page = OpenPrintJob(documentName);
    // No job means no default printer; the layout is never called.
    if (!page) {
        TellNotPrinted(owner, notice);
        return false;
    }
    layOut(*page);
    return true;
}

bool PrintReceiptForClerk(QWidget* owner, const ReceiptFields& fields,
                          const Establishment& establishment, const QString& later) {
    return PrintForClerk(
        owner, QStringLiteral("Factura"),
        [&](PrintPage& page) { PrintStayReceiptOn(page, fields, establishment); },
        {QStringLiteral("no se imprimió ") + ReceiptOfStay(fields.reference, fields.name), later});
}

QString ReceiptOfStay(const QString& reference, const QString& name) {
    const QString stay = QStringLiteral("el recibo de la estancia");
    if (!reference.isEmpty() && !name.isEmpty()) {
        return QStringLiteral("%1 %2 (%3)").arg(stay, reference, name);
    }
    if (!reference.isEmpty()) {
        return QStringLiteral("%1 %2").arg(stay, reference);
    }
    if (!name.isEmpty()) {
        return QStringLiteral("%1 de %2").arg(stay, name);
    }
    return stay;
}

QStatusBar* StatusBarAbove(QWidget* owner) {
    for (QWidget* window = owner; window != nullptr; window = window->parentWidget()) {
        // Only direct children count, so each window is asked only about its own bar, nearest
        // first.
        if (auto* bar = window->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            return bar;
        }
    }
    return nullptr;
}
