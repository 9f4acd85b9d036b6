// Starts the main window as the program does, on the register "datos.nxd" of the working
// directory, and prints the time from main() to the window shown with today's arrivals listed.
// The settings are stored beforehand (in a folder of the bench's own) so no settings dialog
// shows, today's date is given, and the About box is answered at once through the dialog
// layer. The process ends as soon as the window is shown, so timing the whole process also
// measures the start.
// Usage: mainwindow_startup SETTINGS_DIR [YYYY-MM-DD]
#include "core/Clock.h"
#include "settings/SettingsStore.h"
#include "ui/mainwindow/CAboutDlg.h"
#include "ui/mainwindow/CTasvelDlg.h"
#include "ui/platform/RealDialogOps.h"
#include "ui/platform/SpanishTranslations.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>

#include <cstdio>

namespace {

// The real dialogs, but the About box is over at once.
class AboutBoxSkipped : public RealDialogOps {
  public:
    DialogResult DoModal(QDialog& dialog) override {
        if (qobject_cast<CAboutDlg*>(&dialog) != nullptr) {
            return DialogResult::Ok;
        }
        return RealDialogOps::DoModal(dialog);
    }
};

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer timer;
    timer.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const std::optional<CalendarDate> today =
        argc > 2 ? ParseIsoDate(argv[2]) : std::optional(MakeDate(2020, 1, 15));
    if (argc < 2 || argc > 3 || !today) {
        std::fprintf(stderr, "Uso: mainwindow_startup CARPETA_AJUSTES [AAAA-MM-DD]\n");
        return 2;
    }
    InstallSpanishTranslations(application);
    QCoreApplication::setOrganizationName(SettingsStore::kCompanyKey);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLocal8Bit(argv[1]));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromLocal8Bit(argv[1]));
    SettingsStore().WriteProfileInt(SettingsKey::TipoHotel, 1);
    SetClockForTesting([day = *today] { return LocalDateTime{day, 10, 0, 0}; });
    AboutBoxSkipped dialogs;
    SetDialogOpsForTesting(&dialogs);

    CTasvelDlg window;
    window.show();
    window.grab(); // the first paint, the arrivals list included
    const double shownMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const int arrivals =
        window.findChild<QAbstractItemView*>(QStringLiteral("arrivalsList"))->model()->rowCount();
    std::printf("shown %.1f ms after main(), %d arrivals today\n", shownMs, arrivals);
    SetDialogOpsForTesting(nullptr);
    return 0;
}
