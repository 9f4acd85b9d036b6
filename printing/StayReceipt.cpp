/*
 * Prints a one-page stay receipt ("Factura"). The heading goes in a large bold serif, and the
 * moment, the establishment and the body follow in Courier. The total is drawn last in bold
 * Courier. Each block moves the rectangle's top down by the height DrawText returns, so the next
 * block starts below it.
 */
#include "printing/StayReceipt.h"

#include "core/Clock.h"
#include "printing/EstablishmentBlock.h"
#include "printing/PrintJobFactory.h"

namespace {

constexpr QChar kLineBreak = u'\r';

// Gap below the heading, the moment of printing and the establishment block.
constexpr int kSectionGap = 400;

// As numbers, heading 529, moment 530, block 528 and body 592.
constexpr PrintTextFlags kHeadingFlags = kTextCenter | kTextWordBreak | kTextExternalLeading;
constexpr PrintTextFlags kMomentFlags = kTextRight | kTextWordBreak | kTextExternalLeading;
constexpr PrintTextFlags kBlockFlags = kTextWordBreak | kTextExternalLeading;
constexpr PrintTextFlags kBodyFlags = kTextWordBreak | kTextExpandTabs | kTextExternalLeading;

// Family Modern with default pitch, 0x30.
constexpr int kModernFamily = kFontFamilyModern | kFontDefaultPitch;

QString PrintMoment() {
    return QString::fromStdString(FormatPrintMoment(CurrentLocalTime()));
}

// Each line ends with its own break, so an empty list adds nothing between "Personas" and the
// blank line before "Bruto".
QString ExemptBlock(const QStringList& lines) {
    QString block;
    for (const QString& line : lines) {
        block += line + kLineBreak;
    }
    return block;
}

} // namespace

ReceiptTexts BuildReceiptTexts(const ReceiptFields& fields) {
    ReceiptTexts texts;
    // The body ends after the IVA line with no break; the leading break of the total line supplies
    // it.
    texts.body = QStringLiteral("Referencia: ") + fields.reference + kLineBreak +
                 QStringLiteral("Nombre: ") + fields.name + kLineBreak + kLineBreak +
                 QStringLiteral("Llegada: ") + fields.arrival + kLineBreak +
                 QStringLiteral("Salida:  ") + fields.departure + kLineBreak +
                 QStringLiteral("Días: ") + fields.days + kLineBreak +
                 QStringLiteral("Personas: ") + fields.persons + kLineBreak +
                 ExemptBlock(fields.exemptLines) + kLineBreak + QStringLiteral("Bruto:   ") +
                 fields.bruto + kLineBreak + QStringLiteral("10% IVA:  ") + fields.iva;
    // The leading break leaves one empty line between IVA and TOTAL, since the total is drawn at
    // the body's end.
    texts.totalLine = kLineBreak + QStringLiteral("TOTAL:   ") + fields.total;
    return texts;
}

QString ReceiptHeading() {
    return QStringLiteral("Factura") + kLineBreak + kLineBreak +
           QStringLiteral("Impuesto del turismo sostenible");
}

void PrintStayReceipt(const ReceiptFields& fields, const Establishment& establishment) {
    const std::unique_ptr<PrintPage> page = OpenPrintJob(QStringLiteral("Factura"));
    if (!page) {
        return;
    }
    PrintStayReceiptOn(*page, fields, establishment);
}

void PrintStayReceiptOn(PrintPage& page, const ReceiptFields& fields,
                        const Establishment& establishment) {
    const ReceiptTexts texts = BuildReceiptTexts(fields);
    PageRectangle r = page.PageRect();

    const PrintFont headingFont =
        page.MakeFont(180, kFontWeightBold, kFontVariablePitch | kFontFamilyDontCare,
                      QStringLiteral("Times New Roman"));
    // The font current before the receipt is kept so it can be reselected at the end.
    const PrintFont previousFont = page.SelectFont(headingFont);
    r.top += page.DrawText(ReceiptHeading(), r, kHeadingFlags) + kSectionGap;

    const PrintFont textFont =
        page.MakeFont(120, kFontWeightNormal, kModernFamily, QStringLiteral("Courier"));
    page.SelectFont(textFont);
    // The heading font is deleted only after another font is selected, because a font in use is
    // not freed.
    page.DeleteFont(headingFont);
    r.top += page.DrawText(PrintMoment(), r, kMomentFlags) + kSectionGap;
    r.top += page.DrawText(EstablishmentBlock(establishment), r, kBlockFlags) + kSectionGap;
    r.top += page.DrawText(texts.body, r, kBodyFlags);

    const PrintFont totalFont =
        page.MakeFont(120, kFontWeightBold, kModernFamily, QStringLiteral("Courier"));
    page.SelectFont(totalFont);
    page.DrawText(texts.totalLine, r, kBodyFlags);

    // The previous font is reselected first, so that neither Courier font is still current when
    // deleted.
    page.SelectFont(previousFont);
    page.DeleteFont(totalFont);
    page.DeleteFont(textFont);
    page.EndPage();
    page.Close();
}
