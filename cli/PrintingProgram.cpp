#include "cli/PrintingProgram.h"

#include "cli/CliSupport.h"
#include "cli/Commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <QProcess>
#else
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace {

QString PrintingProgramPath() {
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("tasvel-cli-print.exe");
#else
    const QString name = QStringLiteral("tasvel-cli-print");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

int CannotStart(const QString& path, const QString& reason) {
    PrintText(stderr, QStringLiteral("tasvel-cli: no se puede ejecutar %1, que imprime: %2\n")
                          .arg(QDir::toNativeSeparators(path), reason)
                          .toStdString());
    return kExitFailed;
}

} // namespace

bool NeedsPrintingProgram(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return false;
    }
    if (arguments[0] == "receipt" || arguments[0] == "listing") {
        return true;
    }
    if (arguments[0] != "save") {
        return false;
    }
    for (const std::string& argument : arguments) {
        if (argument == "--print" || argument == "--pdf" || argument.rfind("--pdf=", 0) == 0) {
            return true;
        }
    }
    return false;
}

int RunPrintingProgram(char** argv) {
    const QString path = PrintingProgramPath();
    if (!QFileInfo(path).isExecutable()) {
        return CannotStart(path, QStringLiteral("no está junto a tasvel-cli"));
    }
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef Q_OS_WIN
    (void)argv; // the process is given the arguments as Windows passed them, in UTF-16
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(path, QCoreApplication::arguments().mid(1));
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
        return CannotStart(path, process.errorString());
    }
    return process.exitCode();
#else
    const QByteArray file = QFile::encodeName(path);
    execv(file.constData(), argv);
    return CannotStart(path, QString::fromLocal8Bit(std::strerror(errno)));
#endif
}
