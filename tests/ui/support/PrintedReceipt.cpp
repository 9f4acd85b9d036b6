/*
 * Picks the receipt body and total line out of the texts drawn on a fake printer's single
 * printout, after checking the job count, name and closed state.
 */
#include "tests/ui/support/PrintedReceipt.h"

#include <gtest/gtest.h>

ReceiptTexts PrintedReceipt(const FakePrinter& printer) {
    EXPECT_EQ(printer.Printouts().size(), 1u);
    // With no job there is no index 0, so this returns empty texts without further checks.
    if (printer.Printouts().size() != 1) {
        return {};
    }
    const FakePrintout& printout = *printer.Printouts()[0];
    EXPECT_EQ(printout.documentName, "Factura");
    EXPECT_TRUE(printout.closed);
    ReceiptTexts texts;
    for (const FakeDraw& draw : printout.draws) {
        if (draw.text.startsWith("Referencia: ")) {
            texts.body = draw.text;
        } else if (draw.text.startsWith("\rTOTAL:")) {
            texts.totalLine = draw.text;
        }
    }
    return texts;
}
