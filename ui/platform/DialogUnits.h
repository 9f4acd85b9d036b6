#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

// Dialog templates give positions and sizes in dialog units of their font, 8-point
// "MS Shell Dlg", whose base units at 96 dpi are 6 × 13 pixels: a horizontal unit is 6/4 of a
// pixel, a vertical unit 13/8, each product rounded to the nearest pixel (halves away from
// zero), as the dialog manager converts them. The .ui files hold the converted pixel values,
// absolutely placed (no layouts); a template's width and height are the dialog's client area.
//
// Combo boxes: the template height is that of the open drop-down list; the closed box is
// kComboBoxHeight pixels high.
inline constexpr int kDialogBaseUnitX = 6;
inline constexpr int kDialogBaseUnitY = 13;
inline constexpr int kComboBoxHeight = 22;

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

// The dialogs' font: the template font where it exists, otherwise a sans-serif of the same
// metrics, 8 points, so the texts fit the converted positions.
QFont DialogTemplateFont();

// Gives the dialog (and so every control without a font of its own) the template font.
void ApplyDialogTemplateFont(QWidget* dialog);
