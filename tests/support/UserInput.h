#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

// Input as the user gives it, through key and mouse events to the widget.

// Types text into the widget, one key event per character; non-ASCII characters too.
void TypeText(QWidget* widget, const QString& text);

// Selects the whole text of the focused edit (Ctrl+A) and deletes it.
void ClearText(QWidget* widget);

// A left click in the middle of the button.
void Click(QAbstractButton* button);

// Presses and releases a key without text (Enter, Esc, Tab, arrows).
void PressKey(QWidget* widget, int key);
