#pragma once

#include "ui/platform/DialogOps.h"

// Dialog operations on Qt Widgets: QMessageBox, QMenu, QDialog::exec() and QFileDialog.
class RealDialogOps : public DialogOps {
  public:
    BoxAnswer ShowMessageBox(QWidget* owner, const QString& text, const QString& caption,
                             BoxStyle style) override;
    int TrackPopupMenu(QWidget* owner, const std::vector<PopupMenuItem>& items,
                       QPoint globalPos) override;
    DialogResult DoModal(QDialog& dialog) override;
    QString ChooseSaveFile(QWidget* owner, const QString& caption, const QString& suggestedPath,
                           const QString& filter) override;
};
