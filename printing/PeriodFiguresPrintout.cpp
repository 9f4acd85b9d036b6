#include "printing/PeriodFiguresPrintout.h"

#include "printing/ListingHeading.h"
#include "printing/PrintJobFactory.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr PrintTextFlags kNoteFlags = kTextWordBreak | kTextExternalLeading;

// Widths of the columns in characters of the table's font, the longest text each usually
// holds ("1.234.567,00 €" for an amount); a longer text wraps inside its column.
constexpr int kColumnChars[] = {8, 9, 9, 14, 14, 13, 14, 9, 9, 10, 9};
constexpr int kGapChars = 1;

// The columns across the rectangle, each as its left and right edge.
std::vector<std::pair<int, int>> ColumnEdges(const PageRectangle& r, int columns) {
    std::vector<int> chars(static_cast<std::size_t>(columns), kColumnChars[0]);
    for (int c = 0; c < columns && c < static_cast<int>(std::size(kColumnChars)); ++c) {
        chars[static_cast<std::size_t>(c)] = kColumnChars[c];
    }
    const int total = std::accumulate(chars.begin(), chars.end(), 0) + kGapChars * (columns - 1);
    std::vector<std::pair<int, int>> edges;
    int used = 0;
    for (int c = 0; c < columns; ++c) {
        const int left =
            r.left + static_cast<int>(static_cast<long long>(r.Width()) * used / total);
        used += chars[static_cast<std::size_t>(c)];
        const int right =
            r.left + static_cast<int>(static_cast<long long>(r.Width()) * used / total);
        edges.emplace_back(left, right);
        used += kGapChars;
    }
    return edges;
}

class TableLines {
  public:
    TableLines(PrintPage& page, const PageRectangle& area, int columns)
        : page_(page), area_(area), edges_(ColumnEdges(area, columns)) {}

    // Draws the cells of one line from `top`, the first column on the left and the figures on
    // the right of theirs; the height of its tallest cell.
    int Draw(const QStringList& cells, int top) {
        int height = 0;
        for (std::size_t c = 0; c < edges_.size(); ++c) {
            const PageRectangle cell{edges_[c].first, top, edges_[c].second, area_.bottom};
            const PrintTextFlags align = c == 0 ? kTextLeft : kTextRight;
            const QString text = c < static_cast<std::size_t>(cells.size())
                                     ? cells[static_cast<qsizetype>(c)]
                                     : QString();
            height = std::max(
                height, page_.DrawText(text, cell, align | kTextWordBreak | kTextExternalLeading));
        }
        return height;
    }

  private:
    PrintPage& page_;
    PageRectangle area_;
    std::vector<std::pair<int, int>> edges_;
};

} // namespace

bool PrintPeriodFigures(const PeriodFiguresPrint& figures, const Establishment& establishment) {
    const std::unique_ptr<PrintPage> page = OpenPrintJob(QStringLiteral("Periodos"));
    if (!page) {
        return false;
    }
    PrintPeriodFiguresOn(*page, figures, establishment);
    return true;
}

void PrintPeriodFiguresOn(PrintPage& page, const PeriodFiguresPrint& figures,
                          const Establishment& establishment) {
    const PageRectangle area = page.PageRect();
    PageRectangle r = area;
    const ListingHeadingFonts heading =
        DrawListingHeading(page, r, figures.from, figures.to, establishment);

    const PrintFont tableFont = MakeListingFont(page, 60, kFontWeightNormal);
    page.SelectFont(tableFont);
    page.DeleteFont(heading.heading);
    const int lineHeight = std::max(1, page.LineHeight());
    r.top += page.DrawText(figures.note, r, kNoteFlags) + lineHeight;

    TableLines table(page, area, static_cast<int>(figures.headings.size()));
    r.top += table.Draw(figures.headings, r.top) + lineHeight / 2;
    for (const QStringList& line : figures.lines) {
        // A line that would not fit goes to a new page, under the headings again.
        if (r.top + lineHeight > area.bottom) {
            page.EndPage();
            page.StartPage();
            r.top = area.top;
            r.top += table.Draw(figures.headings, r.top) + lineHeight / 2;
        }
        r.top += table.Draw(line, r.top);
    }
    // The exempt persons of the range, a line for each reason, under the table.
    for (const QString& line : figures.closingLines) {
        if (r.top + 2 * lineHeight > area.bottom) {
            page.EndPage();
            page.StartPage();
            r.top = area.top;
        }
        r.top += lineHeight / 2;
        r.top += page.DrawText(line, r, kNoteFlags);
    }
    page.EndPage();
    page.SelectFont(heading.previous);
    page.DeleteFont(tableFont);
    page.Close();
}
