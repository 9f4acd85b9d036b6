/*
 * Builds the dialogs' 8-point template font and sets it on a dialog, whose controls without a font
 * of their own inherit it.
 */
#include "ui/platform/DialogUnits.h"

#include <QWidget>

QFont DialogTemplateFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Shell Dlg 2"), QStringLiteral("Tahoma"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPointSize(8);
    return font;
}

void ApplyDialogTemplateFont(QWidget* dialog) {
    dialog->setFont(DialogTemplateFont());
}
