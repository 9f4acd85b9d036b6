#pragma once

#include <QString>
#include <QStringList>

class QLineEdit;
class QTableView;

// What a one-line field shows of its text, judged from its picture as painted (the text
// scrolls to keep the cursor in view, so the cursor is put back where it was).

// Whether the field shows its text from the first character on.
bool ShowsStartOfText(QLineEdit* field);

// Whether `text` fits the field whole: the field looks the same with the cursor at the text's
// start and at its end. The field keeps the text.
bool FitsWhole(QLineEdit* field, const QString& text);

// The headings of the view's columns that are not shown whole: a column narrower than its
// heading's longest line in the header's font with the style's margins, or reaching past the
// right edge of the view. Empty when every heading shows whole without scrolling sideways.
QStringList CutHeadings(const QTableView& view);
