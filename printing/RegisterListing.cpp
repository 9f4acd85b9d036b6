#include "printing/RegisterListing.h"

#include "printing/ListingHeading.h"
#include "printing/PrintJobFactory.h"
#include "printing/RegisterListingSource.h"

#include <algorithm>

namespace {

constexpr QChar kLineBreak = u'\r';

constexpr PrintTextFlags kBlockFlags = kTextWordBreak | kTextExternalLeading;
constexpr PrintTextFlags kLineFlags = kTextWordBreak | kTextExpandTabs | kTextExternalLeading;

// Gap below the totals.
constexpr int kSummaryGap = 200;
// Lines of room a page keeps below its budget of rows, so a row that wraps still fits.
constexpr int kSpareLines = 2;

QString SummaryBlock(const RegisterListingSummary& summary) {
    return QStringLiteral("Registros: ") + summary.records + kLineBreak +
           QStringLiteral("Personas: ") + summary.persons + kLineBreak + QStringLiteral("Bruto: ") +
           summary.bruto + kLineBreak + QStringLiteral("IVA: ") + summary.iva + kLineBreak +
           QStringLiteral("Total: ") + summary.total;
}

// The ten texts joined by " | ", whose spaces let a long line wrap between cells.
template <typename CellOf> QString JoinedCells(CellOf&& cellOf) {
    QString line = cellOf(0);
    for (int column = 1; column < RegisterListingSource::kColumns; ++column) {
        line += QStringLiteral(" | ");
        line += cellOf(column);
    }
    return line;
}

QString HeadingLine(const RegisterListingSource& source) {
    return JoinedCells([&](int column) { return source.ColumnHeading(column); });
}

QString RowLine(const RegisterListingSource& source, int row) {
    return JoinedCells([&](int column) { return source.CellText(row, column); });
}

// How many rows of one line fit between top and bottom.
int RowBudget(int top, int bottom, int lineHeight) {
    return (bottom - top) / lineHeight - kSpareLines;
}

// The rows still to print, each exactly once, in list order.
class ListingRows {
  public:
    ListingRows(PrintPage& page, const RegisterListingSource& source, int lineHeight)
        : page_(page), source_(source), lineHeight_(lineHeight), count_(source.RowCount()) {}

    bool Remain() const { return next_ < count_; }

    // Draws rows from the rectangle's top until the page's budget is used. A row that wraps
    // onto n lines counts as n rows.
    void FillPage(PageRectangle r, int budget) {
        int printed = 0;
        while (Remain() && printed < budget) {
            const int height = page_.DrawText(RowLine(source_, next_), r, kLineFlags);
            if (height > lineHeight_) {
                budget -= height / lineHeight_ - 1;
            }
            r.top += height;
            ++next_;
            ++printed;
        }
    }

  private:
    PrintPage& page_;
    const RegisterListingSource& source_;
    int lineHeight_;
    int count_;
    int next_ = 0;
};

} // namespace

void PrintRegisterListing(const RegisterListingSource& source,
                          const Establishment& establishment) {
    const std::unique_ptr<PrintPage> page = OpenPrintJob(QStringLiteral("Listado"));
    if (!page) {
        return;
    }
    PrintRegisterListingOn(*page, source, establishment);
}

void PrintRegisterListingOn(PrintPage& page, const RegisterListingSource& source,
                            const Establishment& establishment) {
    const PageRectangle area = page.PageRect();
    PageRectangle r = area;

    const ListingHeadingFonts heading =
        DrawListingHeading(page, r, source.FromDate(), source.ToDate(), establishment);
    const PrintFont establishmentFont = heading.heading;
    const PrintFont previousFont = heading.previous;

    const PrintFont summaryFont = MakeListingFont(page, 100, kFontWeightBold);
    page.SelectFont(summaryFont);
    page.DeleteFont(establishmentFont);
    r.top += page.DrawText(SummaryBlock(source.Summary()), r, kBlockFlags) + kSummaryGap;

    const PrintFont rowFont = MakeListingFont(page, 70, kFontWeightNormal);
    page.SelectFont(rowFont);
    page.DeleteFont(summaryFont);
    r.top += page.DrawText(HeadingLine(source), r, kLineFlags);

    // A printer that fails may measure nothing; the arithmetic still needs a line.
    const int lineHeight = std::max(1, page.LineHeight());
    ListingRows rows(page, source, lineHeight);
    rows.FillPage(r, RowBudget(r.top, r.bottom, lineHeight));
    page.EndPage();

    // Later pages start at the top without the headings. A page too short for three lines
    // still takes one row, so no row is left off the paper and the listing ends.
    const int fullBudget = std::max(1, RowBudget(area.top, area.bottom, lineHeight));
    while (rows.Remain()) {
        page.StartPage();
        rows.FillPage(area, fullBudget);
        page.EndPage();
    }

    page.SelectFont(previousFont);
    page.DeleteFont(rowFont);
    page.Close();
}
