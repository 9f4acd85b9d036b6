/*
 * Builds the About box: program resources are loaded and the template font is applied before the
 * form is set up, then the icon, the version line and the OK button are wired.
 */
#include "ui/mainwindow/CAboutDlg.h"

#include "res/ProgramVersion.h"
#include "ui/mainwindow/ProgramResources.h"
#include "ui/platform/DialogUnits.h"

#include "ui_CAboutDlg.h"

CAboutDlg::CAboutDlg(QWidget* parent)
    : PlatformDialog(parent), ui_(std::make_unique<Ui::CAboutDlg>()) {
    InitProgramResources();
    ApplyDialogTemplateFont(this);
    ui_->setupUi(this);
    ui_->labelIcon->setPixmap(ProgramIcon().pixmap(32, 32));
    ui_->labelProducto->setText(
        QStringLiteral("Pernoxa, versión %1").arg(QLatin1String(kProgramVersion)));
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
}

CAboutDlg::~CAboutDlg() = default;
