#pragma once

#include <QRect>
#include <QSize>

// The dialogs were laid out in dialog units of their template font, 8-point "MS Shell Dlg",
// whose base units at 96 dpi are 6 × 13 pixels: a horizontal unit is 6/4 of a pixel, a vertical
// unit 13/8, each product rounded to the nearest pixel (halves away from zero), as the dialog
// manager converts them. The .ui files hold the converted pixel values; a test that knows a
// control's place in dialog units checks its pixels with these.
inline constexpr int kDialogBaseUnitX = 6;
inline constexpr int kDialogBaseUnitY = 13;

constexpr int RoundedMulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator));
}

constexpr int DialogUnitsToPixelsX(int units) {
    return RoundedMulDiv(units, kDialogBaseUnitX, 4);
}

constexpr int DialogUnitsToPixelsY(int units) {
    return RoundedMulDiv(units, kDialogBaseUnitY, 8);
}

constexpr QSize DialogUnitsToPixels(int width, int height) {
    return {DialogUnitsToPixelsX(width), DialogUnitsToPixelsY(height)};
}

constexpr QRect DialogUnitsToPixels(int x, int y, int width, int height) {
    return {DialogUnitsToPixelsX(x), DialogUnitsToPixelsY(y), DialogUnitsToPixelsX(width),
            DialogUnitsToPixelsY(height)};
}
