/*
 * Sends a drawn document to the default printer or, when --pdf is given, to a PDF. The PDF is
 * written under a temporary name and committed only once it is whole. Open must come before the
 * page is used, and Finish after drawing. The destructor calls Discard, as the failure paths do.
 */
#include "cli/printing/PrintTarget.h"

#include "cli/CommandInput.h"
#include "printing/PdfFile.h"
#include "printing/PrintJob.h"
#include "printing/PrintJobFactory.h"
#include "register/PrivateFiles.h"

#include <QDir>

namespace {

QString ShownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

PrintTarget::PrintTarget(const CommandInput& input) {
    if (input.IsSet("pdf")) {
        pdfPath_ = input.Text("pdf");
    }
}

PrintTarget::~PrintTarget() {
    Discard();
}

bool PrintTarget::Open(const QString& documentName, const QString& what, QString& failure) {
    if (!pdfPath_) {
        page_ = OpenPrintJob(documentName);
        if (!page_) {
            failure =
                QStringLiteral("no hay impresora predeterminada: no se imprimió %1").arg(what);
            return false;
        }
        return true;
    }
    // The PDF is drawn into a private file beside the chosen one, made first so the reason it
    // cannot be written is known (the PDF writer keeps it to itself), and named once whole.
    QString reason;
    if (!file_.Begin(*pdfPath_, reason)) {
        failure =
            QStringLiteral("no se puede escribir el PDF %1: %2").arg(ShownPath(*pdfPath_), reason);
        return false;
    }
    // The file is closed before the PDF writer opens it again by its temporary path.
    file_.File().close();
    auto job = std::make_unique<PrintJob>();
    const bool opened = job->OpenPdf(documentName, file_.TemporaryPath());
    page_ = std::move(job);
    if (!opened) {
        failure = QStringLiteral("no se puede escribir el PDF %1").arg(ShownPath(*pdfPath_));
        Discard();
        return false;
    }
    return true;
}

bool PrintTarget::Finish(QString& failure) {
    // Resetting the page ends the job before the file is checked, so PdfFileIsWhole reads what the
    // writer left.
    page_.reset();
    if (!pdfPath_) {
        return true;
    }
    // A failed check discards the temporary file, so it is never committed under the chosen name.
    if (!PdfFileIsWhole(file_.TemporaryPath())) {
        failure = QStringLiteral("el PDF %1 no se pudo escribir entero").arg(ShownPath(*pdfPath_));
        Discard();
        return false;
    }
    QString reason;
    if (!file_.Commit(reason)) {
        failure =
            QStringLiteral("no se puede escribir el PDF %1: %2").arg(ShownPath(*pdfPath_), reason);
        return false;
    }
    return true;
}

void PrintTarget::Discard() {
    page_.reset();
    file_.Discard();
}
