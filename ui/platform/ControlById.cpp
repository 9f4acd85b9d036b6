#include "ui/platform/ControlById.h"

#include <QWidget>

namespace {

// The id at the end of a control's object name after its kind word, or -1.
int IdFromObjectName(const QString& name) {
    qsizetype digits = name.size();
    while (digits > 0 && name.at(digits - 1).isDigit()) {
        --digits;
    }
    if (digits == name.size() || digits == 0 || !name.at(digits - 1).isLetter()) {
        return -1;
    }
    bool ok = false;
    const int id = name.sliced(digits).toInt(&ok);
    return ok ? id : -1;
}

} // namespace

QWidget* FindControlById(const QWidget* dialog, int id) {
    if (dialog == nullptr) {
        return nullptr;
    }
    const auto children = dialog->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (child->window() == dialog->window() && IdFromObjectName(child->objectName()) == id) {
            return child;
        }
    }
    return nullptr;
}
