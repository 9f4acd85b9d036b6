/*
 * Sets the settings' organisation name, then runs the main window modally; the block destroys it
 * before returning.
 */
#include "ui/mainwindow/CTasvelApp.h"

#include "settings/SettingsStore.h"
#include "ui/mainwindow/CTasvelDlg.h"

#include <QCoreApplication>

bool CTasvelApp::InitInstance() {
    QCoreApplication::setOrganizationName(SettingsStore::kCompanyKey);
    {
        CTasvelDlg mainWindow;
        mainWindow.DoModal();
    }
    return false;
}
