#pragma once

#include <QString>

class QLineEdit;

// What a one-line field shows of its text, judged from its picture as painted (the text
// scrolls to keep the cursor in view, so the cursor is put back where it was).

// Whether the field shows its text from the first character on.
bool ShowsStartOfText(QLineEdit* field);

// Whether `text` fits the field whole: the field looks the same with the cursor at the text's
// start and at its end. The field keeps the text.
bool FitsWhole(QLineEdit* field, const QString& text);
