// The main window's closing after one stay was deleted: the register changed, so the copy on
// closing is made (written, checked, synced, put in place, the folder pruned) before the window
// goes. Today's copy is made first, untimed, as the day's first start would have made it.
// Prints the milliseconds the closing took and the processor time the process got meanwhile.
// Usage: closing_copy SETTINGS_DIR REGISTER
// REGISTER is changed (one stay deleted) and its copies go to the folder "copias" beside it.
#include "copies/RegisterBackup.h"
#include "core/Clock.h"
#include "register/StayRegister.h"
#include "register/factory/RegisterFactory.h"
#include "settings/SettingsStore.h"
#include "ui/mainwindow/AutomaticCopies.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QWidget>

#include <time.h>

#include <cstdio>
#include <memory>

namespace {

double ProcessCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "Uso: closing_copy CARPETA_AJUSTES REGISTRO\n");
        return 2;
    }
    QCoreApplication::setOrganizationName(SettingsStore::kCompanyKey);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromLocal8Bit(argv[1]));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromLocal8Bit(argv[1]));
    const QString path = QString::fromLocal8Bit(argv[2]);
    const std::unique_ptr<StayRegister> stays = MakeStayRegister(path);
    if (!stays->Open(path) || !stays->PrepareStays(false, {})) {
        std::fprintf(stderr, "closing_copy: %s\n", qPrintable(stays->LastOpenError()));
        return 1;
    }
    QWidget window;
    AutomaticCopies copies(*stays, &window);
    const CopyOutcome daily = MakeRegisterCopy(path, CopiesFolder(path, QString()), Today());
    // The stay in the middle of the register, as a clerk would pick one.
    const std::optional<std::int64_t> deleted = stays->Delete(500000, {});
    if (!daily.made || !deleted) {
        std::fprintf(stderr, "closing_copy: no daily copy or no delete\n");
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    const double cpuStart = ProcessCpuMilliseconds();
    copies.OnClosing();
    stays->Close();
    std::printf("closing %.1f ms (cpu %.1f ms), %lld stay deleted\n",
                static_cast<double>(timer.nsecsElapsed()) / 1e6,
                ProcessCpuMilliseconds() - cpuStart, static_cast<long long>(*deleted));
    return 0;
}
