#pragma once

#include <QFont>

class QWidget;

// The dialogs keep the geometry of their templates: the .ui files hold each control's place in
// pixels, absolutely placed (no layouts), converted from the dialog units of the template font;
// a template's width and height are the dialog's client area. A combo box's height in the
// template is that of its open drop-down list; the closed box is 22 pixels high.

// The dialogs' font: the template font where it exists, otherwise a sans-serif of the same
// metrics, 8 points, so the texts fit the converted positions.
QFont DialogTemplateFont();

// Gives the dialog (and so every control without a font of its own) the template font.
void ApplyDialogTemplateFont(QWidget* dialog);
