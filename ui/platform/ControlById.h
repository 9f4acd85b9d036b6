#pragma once

#include <QWidget>

// Ids of the buttons that end a dialog; their object names are "button1" and "button2".
inline constexpr int kOkButtonId = 1;
inline constexpr int kCancelButtonId = 2;

// Every control of a dialog carries its resource id at the end of its object name, after a word
// naming its kind: "edit1025", "combo1028", "check1042", "button1024", "list1023",
// "date1004", "label1003". Controls without id (static labels) have no digits in their names.

// The dialog's control with the given id, whatever its kind; nullptr when there is none.
// Controls of other windows (a dialog owned by this one) are not searched.
QWidget* FindControlById(const QWidget* dialog, int id);

// The dialog's control with the given id as a T; nullptr when there is none or it is no T.
template <typename T> T* ControlById(const QWidget* dialog, int id) {
    return qobject_cast<T*>(FindControlById(dialog, id));
}
