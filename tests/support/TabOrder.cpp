/*
 * Checks the keyboard focus order of a window by pressing Tab and Shift+Tab through QTest and
 * recording where the focus goes. ControlOf folds an inner widget (a spin box's line edit, a combo
 * box's editor) into the control the user sees, and TabStops builds the set of controls that Tab
 * should reach from the window's children. WalkTab collects the forward or backward cycle, and
 * TabFollowsScreen compares that walk with the set of stops, checks each step against the
 * controls' rectangles in window coordinates, and then compares the Shift+Tab walk with the Tab
 * walk.
 */
#include "tests/support/TabOrder.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QRect>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <set>
#include <sstream>

namespace {

// Pixels a control may stand out of line and still count as in it.
constexpr int kSlack = 2;

// The control the user sees for a widget that has the focus: a date picker for its inner edit.
QWidget* ControlOf(QWidget* widget, const QWidget* window) {
    // A null focus widget maps to null, so a window with nothing focused yields a null start.
    if (widget == nullptr) {
        return nullptr;
    }
    // Every ancestor up to the window is checked, and the widget moves up at each match, so the
    // outermost matching container wins; a focus proxy only matches when it points at the widget
    // reached so far.
    for (QWidget* parent = widget->parentWidget(); parent != nullptr && parent != window;
         parent = parent->parentWidget()) {
        if (parent->focusProxy() == widget || qobject_cast<QAbstractSpinBox*>(parent) != nullptr ||
            qobject_cast<QComboBox*>(parent) != nullptr ||
            qobject_cast<QAbstractItemView*>(parent) != nullptr) {
            widget = parent;
        }
    }
    return widget;
}

// Every control of the window that Tab should reach.
std::set<QWidget*> TabStops(QWidget* window) {
    std::set<QWidget*> stops;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Widgets of owned dialogs or pop-ups belong to another window and are left out. A widget
        // that forwards its focus through a proxy is left out too, because Tab lands on the
        // proxy's target instead.
        if (widget->window() == window && widget->isVisibleTo(window) && widget->isEnabled() &&
            widget->focusProxy() == nullptr &&
            (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            // The set merges a container and its inner edit into one stop.
            stops.insert(ControlOf(widget, window));
        }
    }
    return stops;
}

std::string Name(const QWidget* widget) {
    if (widget == nullptr) {
        return "(nothing)";
    }
    const QString name = widget->objectName();
    return (name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name)
        .toStdString();
}

std::string Names(const std::vector<QWidget*>& widgets) {
    std::string names;
    for (const QWidget* widget : widgets) {
        // The widgets are joined with arrows, with no arrow before the first one.
        names += (names.empty() ? "" : " → ") + Name(widget);
    }
    return names;
}

QRect OnWindow(const QWidget* widget, const QWidget* window) {
    // The rectangle is mapped into the window's coordinates, so controls with different parents
    // can be compared.
    return {widget->mapTo(window, QPoint(0, 0)), widget->size()};
}

// Whether the step from `from` to `to` follows the screen, `reachedRight` being the right edge
// of everything reached before.
bool FollowsScreen(const QRect& from, const QRect& to, int reachedRight) {
    // Vertical overlap in pixels: for rectangles spanning rows 10–32 and 20–42, overlap is 32−20+1
    // = 13. The shorter height is 23, half of it is 11, and 13 ≥ 11, so they share a row.
    const int overlap = std::min(from.bottom(), to.bottom()) - std::max(from.top(), to.top()) + 1;
    const bool sameRow = overlap >= std::min(from.height(), to.height()) / 2;
    if (sameRow) {
        return to.left() >= from.right() - kSlack;
    }
    // For a step off the current row, going down is enough, or moving to a new column right of
    // everything reached so far.
    return to.top() >= from.bottom() - kSlack || to.left() >= reachedRight - kSlack;
}

} // namespace

std::vector<QWidget*> WalkTab(QWidget* window, bool backwards) {
    QWidget* const start = ControlOf(window->focusWidget(), window);
    // Twice the stops plus two presses is more than one full cycle needs, so a loop that never
    // returns still ends.
    const std::size_t limit = 2 * TabStops(window).size() + 2;
    std::vector<QWidget*> walk{start};
    for (std::size_t press = 0; press < limit; ++press) {
        QWidget* focus = window->focusWidget();
        // Stops when the focus has left the window altogether.
        if (focus == nullptr) {
            break;
        }
        if (backwards) {
            QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
        } else {
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QWidget* reached = ControlOf(window->focusWidget(), window);
        // The start is recorded once, at the front, and is not appended again when the focus
        // returns to it.
        if (reached == start) {
            return walk;
        }
        walk.push_back(reached);
    }
    return walk;
}

::testing::AssertionResult TabFollowsScreen(QWidget* window, const QWidget* lastStop) {
    // The window's own focus, the control it gives the keyboard to when it is active.
    QWidget* const focus = window->focusWidget();
    if (focus == nullptr) {
        return ::testing::AssertionFailure() << "no control of the window has the focus";
    }
    QWidget* const start = ControlOf(focus, window);
    const std::vector<QWidget*> walk = WalkTab(window);
    const std::string shown = "Tab goes " + Names(walk);
    const std::set<QWidget*> stops = TabStops(window);
    const std::set<QWidget*> reached(walk.begin(), walk.end());
    // A repeated control means the cycle closed somewhere other than the start. A focus that is
    // not at the start means the press limit ran out.
    if (reached.size() != walk.size() || ControlOf(window->focusWidget(), window) != start) {
        return ::testing::AssertionFailure() << shown << " and never comes back to the start";
    }
    for (QWidget* stop : stops) {
        if (reached.count(stop) == 0) {
            return ::testing::AssertionFailure() << shown << ", never to " << Name(stop);
        }
    }
    for (QWidget* control : walk) {
        if (stops.count(control) == 0) {
            return ::testing::AssertionFailure()
                   << shown << ", to " << Name(control) << ", which is no tab stop of the window";
        }
    }

    // A given last stop is checked only for its position in the walk and is kept out of the
    // screen-order check.
    std::vector<QWidget*> onScreen = walk;
    if (lastStop != nullptr) {
        if (walk.back() != lastStop) {
            return ::testing::AssertionFailure() << shown << ", not ending with " << Name(lastStop);
        }
        onScreen.pop_back();
    }
    // The right edge reached so far starts at the first control and grows with each step.
    int reachedRight = OnWindow(onScreen.front(), window).right();
    for (std::size_t i = 1; i < onScreen.size(); ++i) {
        const QRect from = OnWindow(onScreen[i - 1], window);
        const QRect to = OnWindow(onScreen[i], window);
        if (!FollowsScreen(from, to, reachedRight)) {
            return ::testing::AssertionFailure()
                   << shown << ": from " << Name(onScreen[i - 1]) << " back to "
                   << Name(onScreen[i]) << ", against the screen";
        }
        reachedRight = std::max(reachedRight, to.right());
    }

    std::vector<QWidget*> back = WalkTab(window, true);
    // Both walks begin at the same start, so reversing the rest of the backward walk should give
    // the forward walk: the backward walk [A, C, B] becomes [A, B, C].
    std::reverse(back.begin() + 1, back.end());
    if (back != walk) {
        return ::testing::AssertionFailure()
               << shown << ", but Shift+Tab goes back " << Names(WalkTab(window, true));
    }
    return ::testing::AssertionSuccess() << shown;
}
