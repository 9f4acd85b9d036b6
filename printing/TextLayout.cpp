/*
 * Turns a string into positioned lines for a page rectangle. SplitParagraphs cuts the text at line
 * breaks. LineBreaker then either wraps each paragraph to the rectangle's width or keeps it whole,
 * and afterwards measures each line and splits it into tab-separated runs. LayOutText aligns the
 * lines and stacks them at a fixed line height. A line whose cell reaches below the rectangle is
 * marked as not drawn but still counts toward the height. Every width comes from the caller's
 * TextMetrics.advance, so the layout depends on no font of its own.
 */
#include "printing/TextLayout.h"

namespace {

bool IsBlank(QChar c) {
    // Only space and tab are blanks, so wrapping never breaks at any other whitespace.
    return c == u' ' || c == u'\t';
}

// The text between line breaks; a break is CR LF, CR or LF.
std::vector<QStringView> SplitParagraphs(QStringView text) {
    std::vector<QStringView> paragraphs;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') {
            continue;
        }
        paragraphs.push_back(text.mid(start, i - start));
        // CR LF is one break: "a\r\n\r\nb" gives "a", "" and "b", not an extra empty paragraph for
        // each LF.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
        }
        start = i + 1;
    }
    // The last paragraph is always pushed, so an empty text gives one empty paragraph and "a\n"
    // gives "a" and "".
    paragraphs.push_back(text.mid(start));
    return paragraphs;
}

class LineBreaker {
  public:
    // Tab stops lie eight average character widths apart: with averageCharWidth 6 they fall at 48,
    // 96 and so on.
    LineBreaker(PrintTextFlags flags, const TextMetrics& metrics, qreal maxWidth)
        : expandTabs_((flags & kTextExpandTabs) != 0), metrics_(metrics), maxWidth_(maxWidth),
          tabStop_(8 * metrics.averageCharWidth) {}

    // The pieces between tabs and where each starts; the whole line when tabs do not expand.
    std::vector<TextRun> Runs(QStringView line) const {
        std::vector<TextRun> runs;
        ForEachPiece(line, [&](qreal x, QStringView piece) {
            runs.push_back({x, piece.toString()});
        });
        return runs;
    }

    qreal Width(QStringView line) const {
        return ForEachPiece(line, [](qreal, QStringView) {});
    }

    // Breaks one paragraph into lines no wider than the rectangle where words allow it. A line
    // grows a word at a time; its width grows by the word's advance, as nothing is kerned.
    void Wrap(QStringView paragraph, std::vector<QString>& lines) const {
        qsizetype pos = 0;
        const qsizetype n = paragraph.size();
        // A do-while, so an empty paragraph still yields one empty line.
        do {
            qsizetype fitEnd = pos;
            qreal width = 0;
            qsizetype j = pos;
            // Each pass takes the blanks before a word together with the word, so a wrap never
            // happens between them.
            while (j < n) {
                while (j < n && IsBlank(paragraph[j])) {
                    ++j;
                }
                while (j < n && !IsBlank(paragraph[j])) {
                    ++j;
                }
                const QStringView added = paragraph.mid(fitEnd, j - fitEnd);
                // A tab's width depends on where it lands, so a piece holding one cannot simply be
                // added; the line from pos is measured again as a whole.
                const qreal grown = expandTabs_ && added.contains(u'\t')
                                        ? Width(paragraph.mid(pos, j - pos))
                                        : width + metrics_.advance(added);
                if (grown > maxWidth_) {
                    break;
                }
                fitEnd = j;
                width = grown;
            }
            // Not even the first word fits: the word is cut between characters instead, and at
            // least one character is always taken.
            if (fitEnd == pos && pos < n) {
                fitEnd = pos + CharactersThatFit(paragraph.mid(pos));
            }
            lines.push_back(paragraph.mid(pos, fitEnd - pos).toString());
            pos = fitEnd;
            // The blanks where a line wraps are not carried to the next line.
            while (pos < n && IsBlank(paragraph[pos])) {
                ++pos;
            }
        } while (pos < n);
    }

  private:
    // Calls visit(x, piece) for every non-empty piece of the line; returns the line's width.
    template <typename Visit> qreal ForEachPiece(QStringView line, Visit&& visit) const {
        // Without tab expansion, or with a zero tab stop that the division below cannot take, the
        // whole line is one piece at x 0.
        if (!expandTabs_ || tabStop_ <= 0) {
            if (!line.isEmpty()) {
                visit(0, line);
            }
            return metrics_.advance(line);
        }
        qreal x = 0;
        qsizetype start = 0;
        // i runs up to line.size() inclusive, so the piece after the last tab, or the only piece,
        // is visited too.
        for (qsizetype i = 0; i <= line.size(); ++i) {
            if (i < line.size() && line[i] != u'\t') {
                continue;
            }
            const QStringView piece = line.mid(start, i - start);
            if (!piece.isEmpty()) {
                visit(x, piece);
                x += metrics_.advance(piece);
            }
            if (i < line.size()) {
                // A tab moves to the next stop strictly after x: with stop 48, x 0 gives 48, x 48
                // gives 96 and x 50 gives 96.
                x = (static_cast<int>(x / tabStop_) + 1) * tabStop_;
            }
            start = i + 1;
        }
        // A trailing tab still moves x, so it counts in the line's width.
        return x;
    }

    // At least one character, so the layout always advances.
    qsizetype CharactersThatFit(QStringView text) const {
        // A surrogate pair is kept whole, so a character outside the BMP is never split. The
        // caller passes a non-empty text, which makes text[0] valid.
        qsizetype count = text[0].isHighSurrogate() && text.size() > 1 ? 2 : 1;
        qreal width = Width(text.first(count));
        while (count < text.size()) {
            const qsizetype next = text[count].isHighSurrogate() && count + 1 < text.size() ? 2 : 1;
            const QStringView piece = text.mid(count, next);
            width = expandTabs_ && piece[0] == u'\t' ? Width(text.first(count + next))
                                                     : width + metrics_.advance(piece);
            // The first unit was counted before this loop, so even a character wider than the
            // rectangle is taken.
            if (width > maxWidth_) {
                break;
            }
            count += next;
        }
        return count;
    }

    bool expandTabs_;
    const TextMetrics& metrics_;
    qreal maxWidth_;
    qreal tabStop_;
};

} // namespace

TextLayout LayOutText(const QString& text, const PageRectangle& rectangle, PrintTextFlags flags,
                      const TextMetrics& metrics) {
    // The same breaker wraps and measures, so each reported width matches the width that was used
    // to wrap.
    const LineBreaker breaker(flags, metrics, rectangle.Width());
    std::vector<QString> texts;
    for (QStringView paragraph : SplitParagraphs(text)) {
        if (flags & kTextWordBreak) {
            breaker.Wrap(paragraph, texts);
        } else {
            texts.push_back(paragraph.toString());
        }
    }

    // With cellHeight 20 and externalLeading 4 under kTextExternalLeading, lines start at top,
    // top+24, top+48 and so on.
    const int lineHeight =
        metrics.cellHeight + ((flags & kTextExternalLeading) ? metrics.externalLeading : 0);
    TextLayout layout;
    int top = rectangle.top;
    for (QString& lineText : texts) {
        LaidOutLine line;
        line.width = breaker.Width(lineText);
        line.runs = breaker.Runs(lineText);
        line.text = std::move(lineText);
        line.left = rectangle.left;
        if (flags & kTextCenter) {
            // With rectangle width 100 and line width 60, a centred line starts 20 in, and a
            // right-aligned one starts 40 in.
            line.left += (rectangle.Width() - line.width) / 2;
        } else if (flags & kTextRight) {
            line.left += rectangle.Width() - line.width;
        }
        line.top = top;
        // Only the cell height must fit; the leading under the last line may run past the bottom.
        line.drawn = top + metrics.cellHeight <= rectangle.bottom;
        layout.lines.push_back(std::move(line));
        top += lineHeight;
    }
    // The height includes the leading after the last line, and also every line that was not drawn.
    layout.height = top - rectangle.top;
    return layout;
}
