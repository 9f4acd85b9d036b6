#pragma once

#include "ui/platform/PlatformDialog.h"

#include <memory>

namespace Ui {
class CAboutDlg;
}

// The About box "Acerca de Pernoxa": the program's icon, a few lines about it and "Aceptar".
class CAboutDlg : public PlatformDialog {
    Q_OBJECT
  public:
    // Without parent, the application's active window owns the box while it runs.
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

  private:
    std::unique_ptr<Ui::CAboutDlg> ui_;
};
