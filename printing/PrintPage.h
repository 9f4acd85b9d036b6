#pragma once

#include <QString>

// A rectangle on the page in device units (printer pixels); right and bottom are exclusive.
struct PageRectangle {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const PageRectangle&, const PageRectangle&) = default;
};

// The drawing rectangle of a page whose printable area is horzRes by vertRes units and starts
// offsetX, offsetY units from the paper's edge: a margin of at least 400 units, the right one
// equal to the left, the bottom one to the top.
constexpr PageRectangle MarginedPageRect(int offsetX, int offsetY, int horzRes, int vertRes) {
    const int left = offsetX > 400 ? offsetX : 400;
    const int top = offsetY > 400 ? offsetY : 400;
    return {left, top, horzRes - left, vertRes - top};
}

// How a text is laid out in its rectangle. The values are those of the printer drivers'
// text-drawing flags, so the printouts can be described by their numbers (528, 529, 530, 592).
enum PrintTextFlag : unsigned {
    kTextLeft = 0x0,
    kTextCenter = 0x1,
    kTextRight = 0x2,
    kTextWordBreak = 0x10,
    kTextExpandTabs = 0x40,
    kTextExternalLeading = 0x200,
};
using PrintTextFlags = unsigned;

// Pitch and family of a font, combined with |: the low bits the pitch, the high bits the family.
enum FontPitchAndFamily : int {
    kFontDefaultPitch = 0,
    kFontFixedPitch = 1,
    kFontVariablePitch = 2,
    kFontFamilyDontCare = 0x00,
    kFontFamilyRoman = 0x10,
    kFontFamilySwiss = 0x20,
    kFontFamilyModern = 0x30,
    kFontFamilyScript = 0x40,
    kFontFamilyDecorative = 0x50,
};

enum FontWeight : int {
    kFontWeightNormal = 400,
    kFontWeightBold = 700,
};

// A font made on one page; the device's own font is the value 0 and is never deleted.
enum class PrintFont : int { DeviceDefault = 0 };

// One open print job, seen by the printouts: the page's drawing rectangle, fonts, and text
// drawn into a rectangle. Every coordinate and font height is in device units, so a printout
// scales with the printer's resolution. Failures of the printer are never reported: the calls
// keep working and print nothing.
class PrintPage {
  public:
    virtual ~PrintPage() = default;

    // The printable area less a margin of at least 400 units on every side.
    virtual PageRectangle PageRect() const = 0;

    // A font with the given cell height (ascent plus descent), weight, pitch and family and
    // face; where the face is missing, the nearest one with the same metrics stands in.
    virtual PrintFont MakeFont(int height, int weight, int pitchAndFamily,
                               const QString& faceName) = 0;
    // Makes the font current and returns the one that was current before.
    virtual PrintFont SelectFont(PrintFont font) = 0;
    // Frees a font that is no longer selected.
    virtual void DeleteFont(PrintFont font) = 0;

    // Lays the text out in the current font inside the rectangle and draws it. A carriage
    // return starts a new line (CR LF and LF count as one break); lines that do not fit
    // entirely above the rectangle's bottom are not drawn. Returns the height of all the
    // laid-out lines, the cut ones included.
    virtual int DrawText(const QString& text, const PageRectangle& rectangle,
                         PrintTextFlags flags) = 0;

    // The height of one line of the current font with its external leading.
    virtual int LineHeight() const = 0;
    // The width of a text without line breaks in the current font, as DrawText lays it out.
    virtual int TextWidth(const QString& text) = 0;

    // Pages: the job starts with its first page open; a printout ends every page it uses and
    // starts each further one.
    virtual void StartPage() = 0;
    virtual void EndPage() = 0;
    // Ends the document and hands it to the printer.
    virtual void Close() = 0;
};
