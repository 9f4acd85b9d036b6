#include "app/InstallCheck.h"
#include "app/NoDisplay.h"
#include "res/ProgramVersion.h"
#include "ui/mainwindow/CTasvelApp.h"
#include "ui/platform/SpanishTranslations.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

namespace {

bool HasOption(int argc, char** argv, const char* option) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], option) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Answered before the application object exists, so it needs no display.
    if (HasOption(argc, argv, "--version")) {
        std::printf("tasvel %s\n", kProgramVersion);
        return 0;
    }
    // Without a graphical session the program says so in Spanish and ends with status 1.
    HoldQtMessagesWhileOpeningDisplay();
    QApplication application(argc, argv);
    ReleaseQtMessagesAfterOpeningDisplay();
    // Ties the windows to the menu entry (and its icon) on desktops that ask for it.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.tarvenix.tasvel"));
    InstallSpanishTranslations(application);
    if (HasOption(argc, argv, "--check-install")) {
        return RunInstallCheck();
    }
    CTasvelApp app;
    app.InitInstance();
    return 0;
}
