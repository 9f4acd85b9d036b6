#pragma once

#include "printing/PrintPage.h"

#include <QFont>
#include <QHash>
#include <QPainter>

#include <map>
#include <memory>

class QFontMetricsF;
class QPrinter;

// One print job painted with QPainter on a QPrinter, either on the default printer (never
// asking which) or into a PDF file. Coordinates and font heights are the printer's pixels at
// its own resolution. Nothing is reported: a printer that fails prints nothing and every call
// still returns normally.
class PrintJob : public PrintPage {
  public:
    PrintJob();
    ~PrintJob() override; // closes a job that is still open
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Starts the document, under its name in the printer's queue, and its first page on the
    // default printer. False, and nothing else done, when there is no default printer.
    bool Open(const QString& documentName);
    // Starts the document and its first page in a PDF file of A4 pages at the given resolution.
    // False when the file cannot be written; the job then prints nothing.
    bool OpenPdf(const QString& documentName, const QString& filePath, int dotsPerInch = 600);

    PageRectangle PageRect() const override;
    PrintFont MakeFont(int height, int weight, int pitchAndFamily,
                       const QString& faceName) override;
    PrintFont SelectFont(PrintFont font) override;
    void DeleteFont(PrintFont font) override;
    int DrawText(const QString& text, const PageRectangle& rectangle,
                 PrintTextFlags flags) override;
    int LineHeight() const override;
    int TextWidth(const QString& text) override;
    void StartPage() override;
    void EndPage() override;
    void Close() override;

  private:
    void Begin(const QString& documentName);
    const QFont& CurrentFont() const;
    qreal Advance(QStringView piece, const QFontMetricsF& metrics);

    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    std::map<int, QFont> fonts_; // by PrintFont value; 0 is the device's own font
    int current_ = 0;
    QHash<char16_t, qreal> advances_; // of the current font's characters
    int nextFont_ = 1;
};
