#include "ui/platform/WrappingStatusBar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {

// The message's distance from the bar's left edge and from the first permanent widget, as the
// plain status bar keeps it.
constexpr int kLeftMargin = 6;
constexpr int kGapBeforeWidgets = 4;
constexpr int kVerticalMargin = 2;

} // namespace

WrappingStatusBar::WrappingStatusBar(QWidget* parent) : QStatusBar(parent) {
    oneLineHeight_ = sizeHint().height();
    connect(this, &QStatusBar::messageChanged, this, [this](const QString& message) {
        setToolTip(message);
        FitMessage();
    });
}

QRect WrappingStatusBar::MessageRect() const {
    int right = width() - kGapBeforeWidgets;
    for (const QObject* child : children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget != nullptr && widget->isVisible() && widget->geometry().isValid() &&
            widget->x() > kLeftMargin) {
            right = std::min(right, widget->x() - kGapBeforeWidgets);
        }
    }
    return QRect(QPoint(kLeftMargin, kVerticalMargin),
                 QPoint(right - 1, height() - kVerticalMargin - 1));
}

void WrappingStatusBar::FitMessage() {
    const QString message = currentMessage();
    int needed = oneLineHeight_;
    if (!message.isEmpty()) {
        const QRect room = MessageRect();
        const QRect text = fontMetrics().boundingRect(
            QRect(room.left(), 0, std::max(1, room.width()), 1 << 20), kMessageFlags, message);
        needed = std::max(needed, text.height() + 2 * kVerticalMargin);
    }
    if (minimumHeight() != needed) {
        setMinimumHeight(needed);
    }
}

void WrappingStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    FitMessage();
}

void WrappingStatusBar::paintEvent(QPaintEvent* event) {
    const QString message = currentMessage();
    if (message.isEmpty()) {
        QStatusBar::paintEvent(event);
        return;
    }
    // The plain bar draws a message on one line, cutting what does not fit; this one wraps it.
    QPainter painter(this);
    painter.setPen(palette().windowText().color());
    painter.drawText(MessageRect(), kMessageFlags, message);
}
