#pragma once

#include "printing/PrintJobFactory.h"
#include "printing/PrintPage.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

// The arguments a font was made with.
struct FakeFont {
    int height = 0;
    int weight = 0;
    int pitchAndFamily = 0;
    QString face;
    friend bool operator==(const FakeFont&, const FakeFont&) = default;
};

// One DrawText call and what the fake laid out for it.
struct FakeDraw {
    QString text;
    PageRectangle rectangle;
    PrintTextFlags flags = 0;
    FakeFont font;
    int page = 1;
    int height = 0;             // what DrawText returned
    QStringList lines;          // the laid-out lines, cut ones included
    std::vector<int> lineLefts; // where each line starts after alignment
    std::vector<int> lineWidths;
    int drawnLines = 0; // lines above the rectangle's bottom
};

// Everything one print job was asked to do.
struct FakePrintout {
    QString documentName;
    std::vector<FakeDraw> draws;
    // In order: "MakeFont 1", "SelectFont 1", "DeleteFont 1", "DrawText", "StartPage", ...
    QStringList events;
    QStringList faults; // misuse a real printer would not forgive: freeing the font in use, ...
    int pages = 1;
    bool closed = false;
    int selectedFontAtClose = -1;
    int fontsLeftAtClose = -1; // fonts made and not deleted when the job was closed
};

// A page with fixed metrics, so layouts can be checked to the unit: every character is half
// the font's height wide, a line is the font's height tall plus a tenth of it as external
// leading. The device's own font is 100 units tall.
class FakePrintPage : public PrintPage {
  public:
    static constexpr int kDeviceFontHeight = 100;

    // A4 at 600 dots per inch without unprintable margins by default.
    explicit FakePrintPage(std::shared_ptr<FakePrintout> printout,
                           PageRectangle page = MarginedPageRect(0, 0, 4961, 7016));

    static int CharacterWidth(int fontHeight) { return fontHeight / 2; }
    static int ExternalLeading(int fontHeight) { return fontHeight / 10; }

    PageRectangle PageRect() const override { return page_; }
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
    void Record(const QString& event);
    const FakeFont& Current() const { return fonts_.at(current_); }

    std::shared_ptr<FakePrintout> out_;
    PageRectangle page_;
    std::map<int, FakeFont> fonts_;
    int current_ = 0;
    int nextFont_ = 1;
    bool pageOpen_ = true;
};

// While it lives, print jobs open on fake pages and are kept here for inspection.
class FakePrinter {
  public:
    FakePrinter();
    ~FakePrinter();
    FakePrinter(const FakePrinter&) = delete;
    FakePrinter& operator=(const FakePrinter&) = delete;

    // Behave as a system without a default printer: opening a job yields nothing.
    void SetNoDefaultPrinter() { available_ = false; }
    // The page every further job gets.
    void SetPage(PageRectangle page) { page_ = page; }

    int OpenRequests() const { return openRequests_; }
    const std::vector<std::shared_ptr<FakePrintout>>& Printouts() const { return printouts_; }

  private:
    bool available_ = true;
    PageRectangle page_ = MarginedPageRect(0, 0, 4961, 7016);
    int openRequests_ = 0;
    std::vector<std::shared_ptr<FakePrintout>> printouts_;
};
