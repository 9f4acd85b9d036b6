#pragma once

#include <QStatusBar>

// A status bar whose message is never cut: a message too long for one line wraps between
// words over as many lines as it needs, the bar growing to hold them, and the whole message is
// also its tip. Messages are shown and read as on any status bar (showMessage, currentMessage).
class WrappingStatusBar : public QStatusBar {
    Q_OBJECT
  public:
    explicit WrappingStatusBar(QWidget* parent = nullptr);

    // Where the message is drawn: from the bar's left edge to its first permanent widget.
    QRect MessageRect() const;
    // The flags the message is drawn with.
    static constexpr int kMessageFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Makes the bar tall enough for the message at its present width.
    void FitMessage();

    int oneLineHeight_ = 0;
};
