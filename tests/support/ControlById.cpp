/*
 * Finds a dialog's control by the id stored in the control-id property or by object name. Both
 * search every descendant widget and keep the first, in findChildren order, whose top-level window
 * is the dialog's own. Controls of a dialog owned by this one, which is a window of its own, are
 * skipped.
 */
#include "tests/support/ControlById.h"

#include <QVariant>

#include <functional>

namespace {

// The first of the dialog's own controls, those of its window, that `wanted` picks.
QWidget* FindControl(const QWidget* dialog, const std::function<bool(const QWidget&)>& wanted) {
    if (dialog == nullptr) {
        return nullptr;
    }
    const auto children = dialog->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (child->window() == dialog->window() && wanted(*child)) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

QWidget* FindControlById(const QWidget* dialog, int id) {
    return FindControl(dialog, [id](const QWidget& control) {
        const QVariant given = control.property(kControlIdProperty);
        // Without the isValid check, a control lacking the property would read as id 0 and match a
        // search for 0.
        return given.isValid() && given.toInt() == id;
    });
}

QWidget* FindControlByName(const QWidget* dialog, const QString& name) {
    return FindControl(dialog,
                       [&name](const QWidget& control) { return control.objectName() == name; });
}
