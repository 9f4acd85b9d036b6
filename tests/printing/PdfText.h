#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Reading printed PDF files back with poppler's pdftotext.

bool HavePdfToText();

// The text of the file laid out as on the page, pages separated by form feeds; nothing when the
// file cannot be read.
std::optional<QString> PdfToText(const QString& pdfPath);

struct PdfWord {
    QString text;
    QRectF box; // in points from the page's top left corner
    int page = 1;
};

// Every word of the file with its bounding box.
std::vector<PdfWord> PdfWords(const QString& pdfPath);

// The first word with the text; null when there is none.
const PdfWord* FindWord(const std::vector<PdfWord>& words, const QString& text);
