/*
 * Gives each DialogOps call its Qt Widgets form, so the dialogs and lists that call them show real
 * boxes, menus and pickers.
 */
#pragma once

#include "ui/platform/DialogOps.h"

// Dialog operations on Qt Widgets: QMessageBox, QMenu, QDialog::exec() and QFileDialog.
class RealDialogOps : public DialogOps {
  public:
    BoxAnswer ShowMessageBox(QWidget* owner, const QString& text, const QString& caption,
                             BoxStyle style) override;
    // Callers such as the record lists treat a null result as a menu closed with no choice.
    QAction* TrackPopupMenu(QWidget* owner, const QList<QAction*>& actions,
                            QPoint globalPos) override;
    DialogResult DoModal(QDialog& dialog) override;
    QString ChooseSaveFile(QWidget* owner, const QString& caption, const QString& suggestedPath,
                           const QString& filter) override;
};
