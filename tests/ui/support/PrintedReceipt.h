#pragma once

#include "printing/StayReceipt.h"
#include "tests/support/FakePrintPage.h"

// The receipt drawn by the one print job the printer got: its body and its total line. A
// printer with no job, or with more than one, or a job that is no closed "Factura", fails the
// test.
ReceiptTexts PrintedReceipt(const FakePrinter& printer);
