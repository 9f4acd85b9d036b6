/*
 * Opens print jobs for the printouts: a factory set for testing, while not empty, answers every
 * call; otherwise a PrintJob is opened on the default printer.
 */
#include "printing/PrintJobFactory.h"

#include "printing/PrintJob.h"

namespace {

PrintJobFactory& FactoryOverride() {
    static PrintJobFactory factory;
    return factory;
}

} // namespace

std::unique_ptr<PrintPage> OpenPrintJob(const QString& documentName) {
    if (FactoryOverride()) {
        return FactoryOverride()(documentName);
    }
    auto job = std::make_unique<PrintJob>();
    if (!job->Open(documentName)) {
        return nullptr;
    }
    return job;
}

void SetPrintJobFactoryForTesting(PrintJobFactory factory) {
    FactoryOverride() = std::move(factory);
}
