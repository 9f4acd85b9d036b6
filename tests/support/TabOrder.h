#pragma once

#include <gtest/gtest.h>

#include <vector>

class QWidget;

// The controls Tab (or Shift+Tab, backwards) reaches from the window's control with the focus,
// pressed as the user presses it, until the focus comes back to where it started; the control with
// the focus first. A walk that never comes back ends after twice as many presses as the window has
// tab stops. A control's inner edit (a date picker's, a combo box's) counts as the control.
std::vector<QWidget*> WalkTab(QWidget* window, bool backwards = false);

// Whether Tab, from the window's control with the focus, follows the screen: it reaches every
// control of the window that takes the focus with Tab, once each, and leaves each of them, tables
// included, coming back to the start; each step goes on to the right along a row, down to a
// lower row, or over to a column right of everything reached so far (a form beside a list);
// Shift+Tab goes the same way back. `lastStop`, when given, is the button that closes the
// window, which may come last wherever it is shown.
::testing::AssertionResult TabFollowsScreen(QWidget* window, const QWidget* lastStop = nullptr);
