#include "ui/mainwindow/CTasvelApp.h"
#include "ui/platform/SpanishTranslations.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    InstallSpanishTranslations(application);
    CTasvelApp app;
    app.InitInstance();
    return 0;
}
