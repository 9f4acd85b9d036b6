/*
 * Draws the listing's heading. The establishment lines and the print moment start at the same top,
 * aligned left and right, and the centred range line goes below them. The rectangle's top moves
 * past each part, and the caller gets back the heading font, still selected, and the font it
 * replaced, so it can select that font again and delete the heading font.
 */
#include "printing/ListingHeading.h"

#include "core/Clock.h"

namespace {

constexpr QChar kLineBreak = u'\r';

constexpr PrintTextFlags kBlockFlags = kTextWordBreak | kTextExternalLeading;
constexpr PrintTextFlags kMomentFlags = kTextRight | kTextWordBreak | kTextExternalLeading;
constexpr PrintTextFlags kRangeFlags = kTextCenter | kTextWordBreak | kTextExternalLeading;

// The category and the establishment's name; a category outside the table leaves the first
// line empty, as on the receipt.
QString EstablishmentLines(const Establishment& establishment) {
    return establishment.category + kLineBreak + establishment.name;
}

QString PrintMoment() {
    return QString::fromStdString(FormatPrintMoment(CurrentLocalTime()));
}

QString RangeLine(CalendarDate from, CalendarDate to) {
    return QStringLiteral("Llegadas entre ") + QString::fromStdString(FormatDisplayDate(from)) +
           QStringLiteral(" y ") + QString::fromStdString(FormatDisplayDate(to));
}

} // namespace

PrintFont MakeListingFont(PrintPage& page, int height, int weight) {
    return page.MakeFont(height, weight, kFontFamilyModern | kFontDefaultPitch,
                         QStringLiteral("Courier"));
}

ListingHeadingFonts DrawListingHeading(PrintPage& page, PageRectangle& r, CalendarDate from,
                                       CalendarDate to,
                                       const Establishment& establishment) {
    const PrintFont establishmentFont = MakeListingFont(page, 120, kFontWeightNormal);
    const PrintFont previousFont = page.SelectFont(establishmentFont);
    const int blockHeight = page.DrawText(EstablishmentLines(establishment), r, kBlockFlags);
    page.DrawText(PrintMoment(), r, kMomentFlags);
    // Both texts start at the same top, so the block's height alone moves it, plus half again as
    // space: a block 200 units tall moves the top by 300.
    r.top = static_cast<int>(r.top + 1.5 * blockHeight);
    // Counting the range line's height twice leaves a blank of that height under it.
    r.top += 2 * page.DrawText(RangeLine(from, to), r, kRangeFlags);
    return {establishmentFont, previousFont};
}
