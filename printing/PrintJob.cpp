#include "printing/PrintJob.h"

#include "printing/TextLayout.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace {

QFont::StyleHint StyleHintFor(int pitchAndFamily) {
    switch (pitchAndFamily & 0xF0) {
    case kFontFamilyRoman:
        return QFont::Serif;
    case kFontFamilySwiss:
        return QFont::SansSerif;
    case kFontFamilyModern:
        return QFont::TypeWriter;
    case kFontFamilyScript:
        return QFont::Cursive;
    case kFontFamilyDecorative:
        return QFont::Decorative;
    default:
        return QFont::AnyStyle;
    }
}

// The printouts name the classic faces; where they are not installed, their metric-compatible
// stand-ins keep the lines as long as on the systems the printouts were drawn for. "Courier"
// is matched to an outline face as printers do, the one of "Courier New".
void InstallFaceSubstitutes() {
    static const bool installed = [] {
        QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                                   {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos")});
        QFont::insertSubstitutions(QStringLiteral("Courier"),
                                   {QStringLiteral("Courier New"),
                                    QStringLiteral("Liberation Mono"), QStringLiteral("Cousine")});
        QFont::insertSubstitutions(QStringLiteral("Courier New"),
                                   {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine")});
        return true;
    }();
    (void)installed;
}

#ifndef Q_OS_WIN
// Printers speak in pixels at their own resolution. A spooler that takes PDF has none, so the
// printer is given the resolution of an office laser printer, 600 dpi, or the one it supports
// nearest to it. On Windows the printer's own device resolution applies as it is.
int PixelResolutionFor(const QPrinterInfo& printer) {
    constexpr int kOfficePrinter = 600;
    const QList<int> supported = printer.supportedResolutions();
    if (supported.isEmpty() || supported.contains(kOfficePrinter)) {
        return kOfficePrinter;
    }
    return *std::min_element(supported.begin(), supported.end(), [](int a, int b) {
        return std::abs(a - kOfficePrinter) < std::abs(b - kOfficePrinter);
    });
}
#endif

} // namespace

PrintJob::PrintJob() {
    fonts_[0] = QFont();
}

PrintJob::~PrintJob() {
    Close();
}

bool PrintJob::Open(const QString& documentName) {
    // A QPrinter without a printer behind it prints to nowhere without a word, so the default
    // printer is looked for first.
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull()) {
        return false;
    }
    printer_ = std::make_unique<QPrinter>(defaultPrinter, QPrinter::HighResolution);
#ifndef Q_OS_WIN
    printer_->setResolution(PixelResolutionFor(defaultPrinter));
#endif
    Begin(documentName);
    return true;
}

bool PrintJob::OpenPdf(const QString& documentName, const QString& filePath, int dotsPerInch) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(filePath);
    printer_->setResolution(dotsPerInch);
    printer_->setPageSize(QPageSize(QPageSize::A4));
    Begin(documentName);
    return painter_.isActive();
}

void PrintJob::Begin(const QString& documentName) {
    InstallFaceSubstitutes();
    printer_->setDocName(documentName);
    // The painter's origin is the corner of the printable area, as on the printer itself.
    printer_->setFullPage(false);
    QPageLayout layout = printer_->pageLayout();
    layout.setMargins(layout.minimumMargins());
    printer_->setPageLayout(layout);
    painter_.begin(printer_.get());
    fonts_[0] = QFont(QFont(), printer_.get());
    advances_.clear();
    if (painter_.isActive()) {
        painter_.setPen(Qt::black);
        painter_.setFont(CurrentFont());
    }
}

PageRectangle PrintJob::PageRect() const {
    if (!printer_) {
        return {};
    }
    const QRectF paper = printer_->paperRect(QPrinter::DevicePixel);
    const QRectF printable = printer_->pageRect(QPrinter::DevicePixel);
    return MarginedPageRect(qRound(printable.left() - paper.left()),
                            qRound(printable.top() - paper.top()), qRound(printable.width()),
                            qRound(printable.height()));
}

PrintFont PrintJob::MakeFont(int height, int weight, int pitchAndFamily, const QString& faceName) {
    InstallFaceSubstitutes();
    QFont font(faceName);
    font.setStyleHint(StyleHintFor(pitchAndFamily), QFont::PreferOutline);
    font.setFixedPitch((pitchAndFamily & 0x3) == kFontFixedPitch);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight == 0 ? 400 : weight, 1, 1000)));
    font.setKerning(false);
    if (printer_) {
        font = QFont(font, printer_.get());
    }
    // The height is the cell, ascent plus descent, not the em of the face.
    constexpr int kProbe = 1000;
    font.setPixelSize(kProbe);
    const QFontMetricsF probe(font, printer_.get());
    const qreal cell = probe.ascent() + probe.descent();
    const qreal pixels = height < 0 ? -height : (cell > 0 ? height * kProbe / cell : height);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));

    const int handle = nextFont_++;
    fonts_[handle] = font;
    return static_cast<PrintFont>(handle);
}

PrintFont PrintJob::SelectFont(PrintFont font) {
    const PrintFont previous = static_cast<PrintFont>(current_);
    if (!fonts_.contains(static_cast<int>(font))) {
        return previous;
    }
    if (current_ != static_cast<int>(font)) {
        advances_.clear();
    }
    current_ = static_cast<int>(font);
    if (painter_.isActive()) {
        painter_.setFont(CurrentFont());
    }
    return previous;
}

void PrintJob::DeleteFont(PrintFont font) {
    const int handle = static_cast<int>(font);
    // The device's font and the one in use stay, as a printer refuses to free them.
    if (handle != 0 && handle != current_) {
        fonts_.erase(handle);
    }
}

const QFont& PrintJob::CurrentFont() const {
    return fonts_.at(current_);
}

int PrintJob::DrawText(const QString& text, const PageRectangle& rectangle, PrintTextFlags flags) {
    const QFontMetrics metrics(CurrentFont(), printer_.get());
    const QFontMetricsF exact(CurrentFont(), printer_.get());
    TextMetrics textMetrics;
    textMetrics.advance = [this, &exact](QStringView piece) { return Advance(piece, exact); };
    textMetrics.cellHeight = metrics.ascent() + metrics.descent();
    textMetrics.externalLeading = std::max(0, metrics.leading());
    textMetrics.averageCharWidth = exact.averageCharWidth();

    const TextLayout layout = LayOutText(text, rectangle, flags, textMetrics);
    if (painter_.isActive()) {
        for (const LaidOutLine& line : layout.lines) {
            if (!line.drawn) {
                continue;
            }
            const qreal baseline = line.top + metrics.ascent();
            for (const TextRun& run : line.runs) {
                painter_.drawText(QPointF(line.left + run.x, baseline), run.text);
            }
        }
    }
    return layout.height;
}

qreal PrintJob::Advance(QStringView piece, const QFontMetricsF& metrics) {
    // Nothing is kerned, so a piece is as wide as its characters; measuring each character once
    // keeps long listings quick. Pieces with combining marks or surrogates are shaped whole.
    qreal width = 0;
    for (const QChar c : piece) {
        if (c.isSurrogate() || c.isMark()) {
            return metrics.horizontalAdvance(piece.toString());
        }
        auto known = advances_.constFind(c.unicode());
        if (known == advances_.constEnd()) {
            known = advances_.insert(c.unicode(), metrics.horizontalAdvance(c));
        }
        width += *known;
    }
    return width;
}

int PrintJob::LineHeight() const {
    const QFontMetrics metrics(CurrentFont(), printer_.get());
    return metrics.ascent() + metrics.descent() + std::max(0, metrics.leading());
}

int PrintJob::TextWidth(const QString& text) {
    const QFontMetricsF exact(CurrentFont(), printer_.get());
    return static_cast<int>(std::ceil(Advance(text, exact)));
}

void PrintJob::StartPage() {
    if (painter_.isActive()) {
        printer_->newPage();
    }
}

void PrintJob::EndPage() {
    // A page ends when the next one starts or the document is closed.
}

void PrintJob::Close() {
    if (painter_.isActive()) {
        painter_.end();
    }
    printer_.reset();
}
