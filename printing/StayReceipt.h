#pragma once

#include "settings/Establishment.h"

#include <QString>
#include <QStringList>

class PrintPage;

// The nine display texts of one stay as the receipt prints them.
struct ReceiptFields {
    QString reference;
    QString name;
    QString arrival;   // DD/MM/YYYY
    QString departure; // DD/MM/YYYY
    QString days;
    QString persons;
    QString bruto;
    QString iva;
    QString total;
    // After the persons, when somebody in the stay is exempt: a line per reason with its
    // count, then the supporting text. Empty for most stays.
    QStringList exemptLines{};
};

// The stay's lines, separated by single carriage returns: the body, and the total line that
// starts with its own carriage return and prints in bold.
struct ReceiptTexts {
    QString body;
    QString totalLine;
    friend bool operator==(const ReceiptTexts&, const ReceiptTexts&) = default;
};

ReceiptTexts BuildReceiptTexts(const ReceiptFields& fields);

// "Factura", an empty line, "Impuesto del turismo sostenible".
QString ReceiptHeading();

// Prints the receipt "Factura" on the default printer, with the establishment and the moment
// of printing; nothing happens without a default printer, and nothing is ever reported.
void PrintStayReceipt(const ReceiptFields& fields, const Establishment& establishment);

// Lays the receipt out on a page that is open and ready, then ends the page and closes the job.
void PrintStayReceiptOn(PrintPage& page, const ReceiptFields& fields,
                        const Establishment& establishment);
