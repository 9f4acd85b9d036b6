#include "tests/support/ShownText.h"

#include <QImage>
#include <QLineEdit>
#include <QPixmap>

namespace {

QImage Picture(QLineEdit* field) {
    return field->grab().toImage();
}

} // namespace

bool ShowsStartOfText(QLineEdit* field) {
    const int cursor = field->cursorPosition();
    const QImage asShown = Picture(field);
    field->setCursorPosition(0);
    const QImage fromStart = Picture(field);
    field->setCursorPosition(cursor);
    return asShown == fromStart;
}

bool FitsWhole(QLineEdit* field, const QString& text) {
    field->setText(text);
    field->setCursorPosition(0);
    const QImage atStart = Picture(field);
    field->setCursorPosition(static_cast<int>(text.size()));
    const QImage atEnd = Picture(field);
    field->setCursorPosition(0);
    return atStart == atEnd;
}
