/*
 * Checks the texts a printed receipt is built from. The body joins its lines with carriage returns
 * only, and the total line is a separate text that begins with its own break. The heading is a
 * fixed three-line text. Empty fields still keep their labelled lines.
 */
#include "printing/StayReceipt.h"

#include "tests/support/QStringPrint.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// A week's stay for two: seven days, 28,00 gross plus 2,80 (10% of it) makes the 30,80 total.
ReceiptFields ZidVedo() {
    return {"A-17", "Zid Vedo", "01/07/2016", "08/07/2016", "7", "2", "28,00", "2,80", "30,80"};
}

TEST(ReceiptTexts, BodyAndTotalLineForAWeekInJuly) {
    const ReceiptTexts texts = BuildReceiptTexts(ZidVedo());
    EXPECT_EQ(texts.body, QStringLiteral("Referencia: A-17\r"
                                         "Nombre: Zid Vedo\r"
                                         "\r"
                                         "Llegada: 01/07/2016\r"
                                         "Salida:  08/07/2016\r"
                                         "Días: 7\r"
                                         "Personas: 2\r"
                                         "\r"
                                         "Bruto:   28,00\r"
                                         "10% IVA:  2,80"));
    // The total carries its leading carriage return itself, since the body ends without one.
    EXPECT_EQ(texts.totalLine, QStringLiteral("\rTOTAL:   30,80"));
    EXPECT_FALSE(texts.body.contains(u'\n'));
    // Ten pieces means nine carriage returns: eight label lines plus the two empty separator
    // lines.
    EXPECT_EQ(texts.body.split(u'\r').size(), 10);
}

TEST(ReceiptTexts, EmptyFieldsKeepTheirLines) {
    ReceiptFields fields = ZidVedo();
    fields.reference.clear();
    EXPECT_TRUE(
        BuildReceiptTexts(fields).body.startsWith(QStringLiteral("Referencia: \rNombre: ")));

    // Default fields leave every label with nothing after it, so the line layout never depends on
    // the data.
    const ReceiptTexts empty = BuildReceiptTexts(ReceiptFields{});
    EXPECT_EQ(empty.body, QStringLiteral("Referencia: \rNombre: \r\rLlegada: \rSalida:  \rDías: "
                                         "\rPersonas: \r\rBruto:   \r10% IVA:  "));
    EXPECT_EQ(empty.totalLine, QStringLiteral("\rTOTAL:   "));
}

TEST(ReceiptTexts, HeadingIsThreeLinesWithAnEmptyOneBetween) {
    EXPECT_EQ(ReceiptHeading(), QStringLiteral("Factura\r\rImpuesto del turismo sostenible"));
    // 7 characters of "Factura", two carriage returns and 31 of the last line make 40.
    EXPECT_EQ(ReceiptHeading().size(), 40);
}

} // namespace
