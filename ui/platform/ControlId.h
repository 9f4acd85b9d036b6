#pragma once

#include <QWidget>

// A dialog's controls are named by their role ("referenceEdit", "guardarButton"); those with a
// resource id carry it in the property "controlId", which the dialog's .ui file sets. Static
// labels have none.
inline constexpr char kControlIdProperty[] = "controlId";

// Gives a control made in code its id, as a .ui file gives its controls theirs.
inline void SetControlId(QWidget* control, int id) {
    control->setProperty(kControlIdProperty, id);
}
