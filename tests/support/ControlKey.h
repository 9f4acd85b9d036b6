#pragma once

#include "tests/support/ControlById.h"

#include <QString>

#include <ostream>

// A dialog's control as a test names it: by its role ("referenceEdit") or by its id (1028,
// kOkButtonId), so that one helper takes either.
struct ControlKey {
    ControlKey(int controlId) : id(controlId) {}
    ControlKey(const char* role) : name(QString::fromUtf8(role)) {}

    int id = 0;
    QString name; // empty: by id
};

inline std::ostream& operator<<(std::ostream& out, const ControlKey& key) {
    return key.name.isEmpty() ? out << key.id : out << key.name.toStdString();
}

// The dialog's control so named, as a T; nullptr when there is none or it is no T.
template <typename T> T* FindControl(const QWidget* dialog, const ControlKey& key) {
    return key.name.isEmpty() ? ControlById<T>(dialog, key.id) : ControlNamed<T>(dialog, key.name);
}
