#pragma once

#include "ui/platform/DialogOps.h"

#include <QDialog>

// Base of the program's dialogs. OnInitDialog runs once, just before the dialog first appears;
// DoModal runs the dialog through the current dialog operations. "Cancelar", Esc and the close
// box all end the dialog through reject(), so a dialog that overrides reject() sees every
// cancel; a dialog may swallow Esc instead.
class PlatformDialog : public QDialog {
    Q_OBJECT
  public:
    explicit PlatformDialog(QWidget* parent = nullptr);

    // Runs the dialog modally; Ok when it was accepted.
    DialogResult DoModal();

    void setVisible(bool visible) override;

  protected:
    // Sets the dialog up before it is shown. True gives the focus to the first control that
    // takes it with Tab; false keeps the focus where the dialog put it.
    virtual bool OnInitDialog();

    // From now on Esc does not end the dialog; its buttons and close box still do.
    void SwallowEscapeKey() { swallowEscape_ = true; }

    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool initialised_ = false;
    bool swallowEscape_ = false;
};
