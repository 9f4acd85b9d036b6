#include "cli/printing/PrintTarget.h"

#include "cli/CommandInput.h"
#include "printing/PdfFile.h"
#include "printing/PrintJob.h"
#include "printing/PrintJobFactory.h"
#include "register/PrivateFiles.h"

#include <QDir>
#include <QFile>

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
    // Opening the file first gives the reason it cannot be written, which the PDF writer keeps
    // to itself. A new file is its owner's only; a file written over keeps its mode.
    if (!QFile::exists(*pdfPath_)) {
        CreatePrivateFile(*pdfPath_);
    }
    QFile probe(*pdfPath_);
    if (!probe.open(QIODevice::WriteOnly)) {
        failure = QStringLiteral("no se puede escribir el PDF %1: %2")
                      .arg(ShownPath(*pdfPath_), probe.errorString());
        return false;
    }
    probe.close();
    started_ = true;
    auto job = std::make_unique<PrintJob>();
    const bool opened = job->OpenPdf(documentName, *pdfPath_);
    page_ = std::move(job);
    if (!opened) {
        failure = QStringLiteral("no se puede escribir el PDF %1").arg(ShownPath(*pdfPath_));
        Discard();
        return false;
    }
    return true;
}

bool PrintTarget::Finish(QString& failure) {
    page_.reset();
    if (pdfPath_ && !PdfFileIsWhole(*pdfPath_)) {
        failure = QStringLiteral("el PDF %1 no se pudo escribir entero").arg(ShownPath(*pdfPath_));
        Discard();
        return false;
    }
    finished_ = true;
    return true;
}

void PrintTarget::Discard() {
    page_.reset();
    if (started_ && !finished_) {
        QFile::remove(*pdfPath_);
    }
}
