/*
 * Hands the current command over to the companion printing program. Candidate paths are built from
 * this executable's folder, and the first executable one is chosen. On Windows this process waits
 * for it; elsewhere this process is replaced by it.
 */
#include "cli/PrintingProgram.h"

#include "cli/Commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

#ifdef Q_OS_WIN
#include <QProcess>
#else
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace {

// Where tasvel-cli-print is looked for, relative to this program's folder: first where an
// installation puts it (TASVEL_PRINT_HELPER_DIR, e.g. "../libexec/tasvel"), then beside
// tasvel-cli, as in the build tree and on Windows.
QStringList PrintingProgramCandidates() {
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("tasvel-cli-print.exe");
#else
    const QString name = QStringLiteral("tasvel-cli-print");
#endif
    const QDir here(QCoreApplication::applicationDirPath());
    QStringList candidates;
#ifdef TASVEL_PRINT_HELPER_DIR
    const QString installed = QStringLiteral(TASVEL_PRINT_HELPER_DIR "/") + name;
    // cleanPath folds the installed folder's relative steps into the path, so messages show the
    // folder it resolves to.
    candidates << QDir::cleanPath(here.filePath(installed));
#endif
    // The folder beside this program comes last, so an installed helper is chosen before one
    // beside it.
    candidates << here.filePath(name);
    return candidates;
}

int CannotStart(const QString& path, const QString& reason) {
    PrintText(stderr, QStringLiteral("tasvel-cli: no se puede ejecutar %1, que imprime: %2\n")
                          .arg(QDir::toNativeSeparators(path), reason)
                          .toStdString());
    return kExitFailed;
}

} // namespace

int RunPrintingProgram(char** argv) {
    const QStringList candidates = PrintingProgramCandidates();
    const auto found = std::find_if(candidates.begin(), candidates.end(), [](const QString& path) {
        return QFileInfo(path).isExecutable();
    });
    if (found == candidates.end()) {
        QString reason = QStringLiteral("no está junto a tasvel-cli");
        // With two candidates the message names both places: the folder beside tasvel-cli, through
        // candidates.last(), and the installed folder taken from the first candidate.
        if (candidates.size() > 1) {
            reason += QStringLiteral(" ni en ") +
                      QDir::toNativeSeparators(QFileInfo(candidates.first()).path());
        }
        return CannotStart(candidates.last(), reason);
    }
    const QString path = *found;
    // Pending output is flushed first. After execv this process's buffers are gone, and on Windows
    // the child writes to the same channels, so earlier text would come out late or not at all.
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef Q_OS_WIN
    (void)argv; // the process is given the arguments as Windows passed them, in UTF-16
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(path, QCoreApplication::arguments().mid(1));
    // waitForFinished(-1) waits with no time limit. A crash or a failed start is reported as a
    // failure to run, rather than passing on an exit code.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
        return CannotStart(path, process.errorString());
    }
    return process.exitCode();
#else
    const QByteArray file = QFile::encodeName(path);
    // execv returns only on failure; on success the helper takes over this process with the same
    // argv.
    execv(file.constData(), argv);
    return CannotStart(path, QString::fromLocal8Bit(std::strerror(errno)));
#endif
}
