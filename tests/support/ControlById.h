#pragma once

#include "ui/platform/ControlId.h"

#include <QString>
#include <QWidget>

// Ids of the buttons that end a dialog ("Aceptar", and "Cancelar" or "Cerrar").
inline constexpr int kOkButtonId = 1;
inline constexpr int kCancelButtonId = 2;

// The dialog's control with the given id, whatever its kind; nullptr when there is none.
// Controls of other windows (a dialog owned by this one) are not searched.
QWidget* FindControlById(const QWidget* dialog, int id);

// The dialog's control with the given object name, among its own window's controls as above;
// nullptr when there is none.
QWidget* FindControlByName(const QWidget* dialog, const QString& name);

// The dialog's control with the given id as a T; nullptr when there is none or it is no T.
template <typename T> T* ControlById(const QWidget* dialog, int id) {
    return qobject_cast<T*>(FindControlById(dialog, id));
}

// The dialog's control with the given name as a T; nullptr when there is none or it is no T.
template <typename T> T* ControlNamed(const QWidget* dialog, const QString& name) {
    return qobject_cast<T*>(FindControlByName(dialog, name));
}
