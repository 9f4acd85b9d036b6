#pragma once

#include "printing/PrintPage.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

// What the layout needs to know of the current font, in device units.
struct TextMetrics {
    // The advance of a piece of text that holds no line break (and no tab when tabs expand).
    std::function<qreal(QStringView)> advance;
    int cellHeight = 0; // ascent plus descent
    int externalLeading = 0;
    qreal averageCharWidth = 0;
};

// A piece of a line that starts at x, relative to the line's own start.
struct TextRun {
    qreal x = 0;
    QString text;
};

struct LaidOutLine {
    QString text;
    qreal left = 0; // page position of the line's start, after alignment
    int top = 0;
    qreal width = 0;
    bool drawn = false; // false when the line reaches below the rectangle
    std::vector<TextRun> runs;
};

struct TextLayout {
    std::vector<LaidOutLine> lines;
    int height = 0; // all lines, those cut at the bottom included
};

// Lays text out in the rectangle as the page's DrawText draws it: breaks at carriage returns
// (CR LF and LF alike), wraps at spaces and tabs with kTextWordBreak (a word wider than the
// rectangle is broken between characters, so nothing runs off the page), aligns each line,
// expands tabs to every eighth average character width with kTextExpandTabs, and adds the
// external leading to every line with kTextExternalLeading. An empty text is one empty line.
TextLayout LayOutText(const QString& text, const PageRectangle& rectangle, PrintTextFlags flags,
                      const TextMetrics& metrics);
