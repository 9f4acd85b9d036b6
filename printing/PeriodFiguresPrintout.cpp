#include "printing/PeriodFiguresPrintout.h"

#include "printing/ListingHeading.h"
#include "printing/PrintJobFactory.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr PrintTextFlags kNoteFlags = kTextWordBreak | kTextExternalLeading;
constexpr int kTableFontHeight = 60;

// The width each column needs in the current font: its longest heading word, so a heading
// wraps between whole words only, and its widest figure, which never wraps.
std::vector<int> NeededWidths(PrintPage& page, const PeriodFiguresPrint& figures, int columns) {
    std::vector<int> widths(static_cast<std::size_t>(columns), 0);
    const auto widen = [&](std::size_t column, const QString& text) {
        widths[column] = std::max(widths[column], page.TextWidth(text));
    };
    for (int c = 0; c < columns; ++c) {
        const auto column = static_cast<std::size_t>(c);
        if (c < figures.headings.size()) {
            for (const QString& word : figures.headings[c].split(u' ', Qt::SkipEmptyParts)) {
                widen(column, word);
            }
        }
        for (const QStringList& line : figures.lines) {
            if (c < line.size()) {
                widen(column, line[c]);
            }
        }
    }
    return widths;
}

int TotalWidth(const std::vector<int>& widths, int gap) {
    const int columns = static_cast<int>(widths.size());
    return std::accumulate(widths.begin(), widths.end(), 0) + gap * std::max(0, columns - 1);
}

// The columns across the rectangle, each as its left and right edge: each as wide as it needs,
// a character's gap between them, and the room left over shared out in proportion.
std::vector<std::pair<int, int>> ColumnEdges(PrintPage& page, const PageRectangle& r,
                                             const PeriodFiguresPrint& figures, int columns) {
    const std::vector<int> needed = NeededWidths(page, figures, columns);
    const int gap = page.TextWidth(QStringLiteral(" "));
    const long long neededSum = std::max(1, std::accumulate(needed.begin(), needed.end(), 0));
    const long long spare = std::max(0, r.Width() - TotalWidth(needed, gap));
    std::vector<std::pair<int, int>> edges;
    int left = r.left;
    long long sharedOut = 0;
    long long neededSoFar = 0;
    for (int c = 0; c < columns; ++c) {
        neededSoFar += needed[static_cast<std::size_t>(c)];
        const long long share = spare * neededSoFar / neededSum;
        const int right = std::min(r.right, left + needed[static_cast<std::size_t>(c)] +
                                                static_cast<int>(share - sharedOut));
        sharedOut = share;
        edges.emplace_back(left, right);
        left = right + gap;
    }
    return edges;
}

// The table's font: the listing's, made smaller where the columns would not fit across the
// page at its size. Made and selected on the page; the caller deletes it.
PrintFont SelectTableFont(PrintPage& page, const PageRectangle& r,
                          const PeriodFiguresPrint& figures, int columns, int height) {
    PrintFont font = MakeListingFont(page, height, kFontWeightNormal);
    page.SelectFont(font);
    for (int tries = 0; tries < 8 && height > 1; ++tries) {
        const int needed =
            TotalWidth(NeededWidths(page, figures, columns), page.TextWidth(QStringLiteral(" ")));
        if (needed <= r.Width()) {
            break;
        }
        height = std::max(1, std::min(height - 1, static_cast<int>(static_cast<long long>(height) *
                                                                   r.Width() / needed)));
        const PrintFont smaller = MakeListingFont(page, height, kFontWeightNormal);
        page.SelectFont(smaller);
        page.DeleteFont(font);
        font = smaller;
    }
    return font;
}

class TableLines {
  public:
    TableLines(PrintPage& page, const PageRectangle& area, const PeriodFiguresPrint& figures)
        : page_(page), area_(area),
          edges_(ColumnEdges(page, area, figures, static_cast<int>(figures.headings.size()))) {}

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

    const PrintFont noteFont = MakeListingFont(page, kTableFontHeight, kFontWeightNormal);
    page.SelectFont(noteFont);
    page.DeleteFont(heading.heading);
    const int lineHeight = std::max(1, page.LineHeight());
    r.top += page.DrawText(figures.note, r, kNoteFlags) + lineHeight;

    const PrintFont tableFont = SelectTableFont(
        page, area, figures, static_cast<int>(figures.headings.size()), kTableFontHeight);
    TableLines table(page, area, figures);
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
    page.SelectFont(noteFont);
    page.DeleteFont(tableFont);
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
    page.DeleteFont(noteFont);
    page.Close();
}
