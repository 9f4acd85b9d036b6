/*
 * Judges how a line edit or a table header shows its text from what is actually painted or
 * measured, not from the text alone. The two line-edit checks grab the field's picture, move the
 * cursor to make the text scroll, and compare the pictures; equal pictures mean that moving the
 * cursor scrolled nothing. The header check measures each visible heading in the header's font and
 * compares the result with the column's width and with the right edge of the view's viewport.
 */
#include "tests/support/ShownText.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QStyle>
#include <QTableView>

namespace {

// Renders the field as it stands into an image, so two states can be compared pixel by pixel.
QImage Picture(QLineEdit* field) {
    return field->grab().toImage();
}

} // namespace

bool ShowsStartOfText(QLineEdit* field) {
    const int cursor = field->cursorPosition();
    const QImage asShown = Picture(field);
    field->setCursorPosition(0);
    const QImage fromStart = Picture(field);
    // The cursor goes back to where it was, so the field is left scrolled as the caller had it.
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

QStringList CutHeadings(const QTableView& view) {
    QStringList cut;
    const QHeaderView* header = view.horizontalHeader();
    const QFontMetrics metrics(header->font());
    // The header margin applies on both sides of the text, hence twice the style's metric.
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section)) {
            continue;
        }
        const QString heading =
            view.model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        int needed = 0;
        // A multi-line heading needs the width of its longest line: with a 4 px margin metric and
        // a widest line of 80 px, needed is 88, so a section 85 px wide is reported as cut.
        for (const QString& line : heading.split(u'\n')) {
            needed = std::max(needed, metrics.horizontalAdvance(line) + margins);
        }
        // A section that starts on screen but ends past the viewport is cut too, even if it is
        // wide enough.
        const int right = header->sectionViewportPosition(section) + header->sectionSize(section);
        if (header->sectionSize(section) < needed || right > view.viewport()->width()) {
            cut << heading;
        }
    }
    return cut;
}
