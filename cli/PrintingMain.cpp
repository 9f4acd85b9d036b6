// tasvel-cli-print: every command of tasvel-cli, those that print included, which tasvel-cli
// runs it for.

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/ProgramArguments.h"
#include "cli/printing/PrintingCommands.h"

#include <QGuiApplication>

namespace {

QtMessageHandler qtHandler = nullptr;

// Qt's own notes about its environment (no runtime directory, font fallbacks) would mix with
// the command's messages on stderr; only its errors are let through.
void KeepQtErrorsOnly(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        qtHandler(type, context, message);
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    PrepareStandardOutput();
    // Printouts are drawn off screen: no display is needed, whichever one the environment
    // names. The application object gets only this option, so none of the command's own
    // arguments is taken for one of Qt's.
    static char platformOption[] = "-platform";
#ifdef Q_OS_WIN
    // Windows' own platform needs no window either, and brings the system's fonts; the
    // offscreen one would find none there.
    static char platform[] = "windows";
#else
    static char platform[] = "offscreen";
#endif
    qtHandler = qInstallMessageHandler(KeepQtErrorsOnly);
    int qtArgc = 3;
    char* qtArgv[] = {argv[0], platformOption, platform, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    UseDesktopSettings();
    static constexpr PrintingRuns kPrinting{RunSaveAndPrint, RunReceiptCommand, RunListingCommand};
    return RunCommandLine(arguments, Commands(&kPrinting), {});
}
