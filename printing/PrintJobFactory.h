#pragma once

#include "printing/PrintPage.h"

#include <QString>

#include <functional>
#include <memory>

using PrintJobFactory = std::function<std::unique_ptr<PrintPage>(const QString& documentName)>;

// Opens a print job with its first page on the default printer; null when there is none.
std::unique_ptr<PrintPage> OpenPrintJob(const QString& documentName);

// Makes OpenPrintJob use the given factory instead of the default printer, so tests can see
// what would be printed; an empty function restores the printer.
void SetPrintJobFactoryForTesting(PrintJobFactory factory);
