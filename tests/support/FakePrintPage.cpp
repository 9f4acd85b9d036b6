/*
 * A PrintPage that records each call as an event in a shared FakePrintout instead of printing, and
 * logs misuse as a fault instead of failing. It keeps fonts as handles in a map: handle 0 is the
 * device font made in the constructor, and later handles count up from 1. DrawText lays text out
 * with LayOutText, using fixed metrics (width half the font height, leading a tenth), and stores
 * the result. While a FakePrinter lives, it installs a job factory that hands out these pages and
 * keeps their printouts for the test.
 */
#include "tests/support/FakePrintPage.h"

#include "printing/TextLayout.h"

FakePrintPage::FakePrintPage(std::shared_ptr<FakePrintout> printout, PageRectangle page)
    : out_(std::move(printout)), page_(page) {
    // Handle 0 is current from the start, so text drawn before any SelectFont uses the device
    // font. DeleteFont refuses to free it.
    fonts_[0] = FakeFont{kDeviceFontHeight, kFontWeightNormal, 0, QString()};
}

void FakePrintPage::Record(const QString& event) {
    // A call after Close is logged as a fault but still recorded.
    if (out_->closed) {
        out_->faults << QStringLiteral("%1 after Close").arg(event);
    }
    out_->events << event;
}

PrintFont FakePrintPage::MakeFont(int height, int weight, int pitchAndFamily,
                                  const QString& faceName) {
    // Handles are never reused, since nextFont_ only grows.
    const int handle = nextFont_++;
    fonts_[handle] = FakeFont{height, weight, pitchAndFamily, faceName};
    Record(QStringLiteral("MakeFont %1").arg(handle));
    return static_cast<PrintFont>(handle);
}

PrintFont FakePrintPage::SelectFont(PrintFont font) {
    const int handle = static_cast<int>(font);
    Record(QStringLiteral("SelectFont %1").arg(handle));
    const auto previous = static_cast<PrintFont>(current_);
    // An unknown handle leaves the current font unchanged, but the previous handle is still
    // returned.
    if (!fonts_.contains(handle)) {
        out_->faults << QStringLiteral("SelectFont of unknown font %1").arg(handle);
        return previous;
    }
    current_ = handle;
    return previous;
}

void FakePrintPage::DeleteFont(PrintFont font) {
    const int handle = static_cast<int>(font);
    Record(QStringLiteral("DeleteFont %1").arg(handle));
    // Freeing the device font, the selected font or an unknown handle is a fault and leaves the
    // map as it was.
    if (handle == 0 || handle == current_ || !fonts_.contains(handle)) {
        out_->faults
            << QStringLiteral("DeleteFont of font %1 that is in use or unknown").arg(handle);
        return;
    }
    fonts_.erase(handle);
}

int FakePrintPage::DrawText(const QString& text, const PageRectangle& rectangle,
                            PrintTextFlags flags) {
    Record(QStringLiteral("DrawText"));
    // Drawing between EndPage and StartPage is a fault, but the text is still laid out and
    // recorded.
    if (!pageOpen_) {
        out_->faults << QStringLiteral("DrawText outside a page");
    }
    const FakeFont& font = Current();
    TextMetrics metrics;
    // With the device font (height 100): characters are 50 wide and the leading is 10, so "Sol"
    // advances 150.
    const int characterWidth = CharacterWidth(font.height);
    metrics.advance = [characterWidth](QStringView piece) {
        return static_cast<qreal>(characterWidth * piece.size());
    };
    metrics.cellHeight = font.height;
    metrics.externalLeading = ExternalLeading(font.height);
    metrics.averageCharWidth = characterWidth;
    const TextLayout layout = LayOutText(text, rectangle, flags, metrics);

    // The draw is tagged with the page count at this moment, which is the page being drawn on.
    FakeDraw draw{text, rectangle, flags, font, out_->pages, layout.height, {}, {}, {}, 0};
    for (const LaidOutLine& line : layout.lines) {
        draw.lines << line.text;
        draw.lineLefts.push_back(static_cast<int>(line.left));
        draw.lineWidths.push_back(static_cast<int>(line.width));
        // Lines below the rectangle's bottom are kept in lines but not counted as drawn.
        draw.drawnLines += line.drawn ? 1 : 0;
    }
    out_->draws.push_back(std::move(draw));
    return layout.height;
}

int FakePrintPage::LineHeight() const {
    // For height 100: 100 + 10 = 110.
    return Current().height + ExternalLeading(Current().height);
}

int FakePrintPage::TextWidth(const QString& text) {
    // Counts QChar units, so a character outside the basic plane counts as two.
    return CharacterWidth(Current().height) * static_cast<int>(text.size());
}

void FakePrintPage::StartPage() {
    Record(QStringLiteral("StartPage"));
    // The first page is open from construction and counted as 1. A StartPage must follow an
    // EndPage, and it raises the count to 2, 3 and so on.
    if (pageOpen_) {
        out_->faults << QStringLiteral("StartPage while a page is open");
    }
    pageOpen_ = true;
    ++out_->pages;
}

void FakePrintPage::EndPage() {
    Record(QStringLiteral("EndPage"));
    if (!pageOpen_) {
        out_->faults << QStringLiteral("EndPage without a page");
    }
    pageOpen_ = false;
}

void FakePrintPage::Close() {
    Record(QStringLiteral("Close"));
    if (pageOpen_) {
        out_->faults << QStringLiteral("Close with the last page not ended");
    }
    out_->closed = true;
    out_->selectedFontAtClose = current_;
    // Minus one for the device font, which cannot be deleted, so 0 means every font made was
    // freed.
    out_->fontsLeftAtClose = static_cast<int>(fonts_.size()) - 1;
}

FakePrinter::FakePrinter() {
    // The factory captures this, which is why the destructor removes it.
    SetPrintJobFactoryForTesting([this](const QString& documentName) -> std::unique_ptr<PrintPage> {
        // Counted even when no printer is available, so a test can see that a job was asked for.
        ++openRequests_;
        if (!available_) {
            return nullptr;
        }
        auto printout = std::make_shared<FakePrintout>();
        printout->documentName = documentName;
        // The printer and the page share the printout, so it outlives the page.
        printouts_.push_back(printout);
        return std::make_unique<FakePrintPage>(printout, page_);
    });
}

FakePrinter::~FakePrinter() {
    // An empty factory uninstalls the fake.
    SetPrintJobFactoryForTesting({});
}
