/*
 * Runs a CUPS scheduler of the test's own in the foreground, configured by two files it writes
 * under the folder, and drives it with lpadmin and lpstat aimed at its socket through CUPS_SERVER.
 * The constructor makes the folders, writes the configuration, starts cupsd and polls until lpstat
 * reports it running; otherwise it kills it and keeps cupsd's output as the failure. Tool runs any
 * admin program and Admin turns that run into a reason or nothing. Stop sends SIGTERM and then
 * SIGKILL, and the destructor calls it.
 */
#include "tests/reliability/PrivateSpooler.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

void WriteFile(const QString& path, const QString& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text.toUtf8());
    }
}

} // namespace

// Root is checked first, then cupsd, lpadmin and lpstat in that order; the first tool that is
// missing is the one named.
std::optional<std::string> PrivateSpooler::Unavailable() {
    if (geteuid() != 0) {
        return "a CUPS scheduler of the test's own needs root";
    }
    for (const char* tool : {"cupsd", "lpadmin", "lpstat"}) {
        // Searched on PATH and then in /usr/sbin and /usr/bin, since cupsd usually sits in sbin,
        // outside a normal user's PATH.
        if (QStandardPaths::findExecutable(tool).isEmpty() &&
            QStandardPaths::findExecutable(tool, {"/usr/sbin", "/usr/bin"}).isEmpty()) {
            return std::string(tool) + " is missing (packages cups, cups-client)";
        }
    }
    return std::nullopt;
}

PrivateSpooler::PrivateSpooler(const QString& folder) : folder_(folder) {
    QDir dir(folder);
    for (const char* sub : {"etc", "spool", "cache", "state", "log", "tmp", "out"}) {
        dir.mkpath(sub);
    }
    // Filters and backends run as the scheduler's unprivileged user: they read the queue's PPD
    // and the spooled job. The printed file is written by the scheduler itself, as root, so
    // out/ stays writable by root alone: nobody can plant a link there for root to write through.
    for (const char* sub : {"", "/etc", "/spool", "/out"}) {
        // The empty suffix stands for the folder itself; 0755 lets other users read and enter but
        // only the owner write.
        chmod(QFile::encodeName(folder + sub).constData(), 0755);
    }
    WriteFile(folder + "/etc/cups-files.conf",
              QStringLiteral("SystemGroup root\nFileDevice Yes\nServerRoot %1/etc\n"
                             "RequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                             "TempDir %1/tmp\nAccessLog %1/log/access_log\n"
                             "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n")
                  .arg(folder));
    // Listen on the Socket() path makes the scheduler take requests on a local socket, and the
    // policy has no Deny lines, so the admin tools act without authentication.
    WriteFile(folder + "/etc/cupsd.conf",
              QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                             "DefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                             "  </Limit>\n</Policy>\n")
                  .arg(Socket()));
    scheduler_.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground so that scheduler_ tracks the real process and Stop can end
    // it.
    scheduler_.start(
        QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/bin"}),
        {"-f", "-c", folder + "/etc/cupsd.conf", "-s", folder + "/etc/cups-files.conf"});
    scheduler_.waitForStarted(10000);
    const QDeadlineTimer deadline(15000);
    // Polls every 100 ms for up to 15 s and stops early if cupsd exits; each poll runs lpstat.
    while (!Running() && !deadline.hasExpired() && scheduler_.state() == QProcess::Running) {
        QThread::msleep(100);
    }
    if (!Running()) {
        scheduler_.kill();
        scheduler_.waitForFinished();
        failure_ = "the private CUPS scheduler did not start: " +
                   QString::fromUtf8(scheduler_.readAll()).toStdString();
    }
}

PrivateSpooler::~PrivateSpooler() {
    Stop();
}

// A run fails on a 30 s timeout, a crash or a nonzero status; the output starts with the program's
// name so a reason says which tool failed.
PrivateSpooler::ToolRun PrivateSpooler::Tool(const QStringList& arguments) const {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CUPS_SERVER", Socket());
    tool.setProcessEnvironment(environment);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    // The first argument must be the program's name, which is looked up in the sbin and bin
    // folders.
    const QString program = arguments.first();
    tool.start(QStandardPaths::findExecutable(program, {"/usr/sbin", "/usr/bin"}),
               arguments.mid(1));
    const bool ok = tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit &&
                    tool.exitCode() == 0;
    return {ok, program + ": " + QString::fromUtf8(tool.readAll())};
}

std::optional<std::string> PrivateSpooler::Admin(const QStringList& arguments) const {
    const ToolRun run = Tool(arguments);
    return run.ok ? std::nullopt : std::optional<std::string>(run.output.toStdString());
}

bool PrivateSpooler::Running() const {
    return scheduler_.state() == QProcess::Running &&
           Tool({"lpstat", "-r"}).output.contains("scheduler is running");
}

std::optional<std::string> PrivateSpooler::AddDefaultPdfQueue(const QString& queue,
                                                              const QString& pdfPath) {
    if (auto failure =
            Admin({"lpadmin", "-p", queue, "-v", "file://" + pdfPath, "-E", "-m",
                   "lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd", "-o", "PageSize=A4"})) {
        return failure;
    }
    return Admin({"lpadmin", "-d", queue});
}

bool PrivateSpooler::RemoveQueue(const QString& queue) {
    return !Admin({"lpadmin", "-x", queue}).has_value();
}

void PrivateSpooler::Stop() {
    if (scheduler_.state() == QProcess::NotRunning) {
        return;
    }
    scheduler_.terminate();
    // Ten seconds after SIGTERM it is killed outright.
    if (!scheduler_.waitForFinished(10000)) {
        scheduler_.kill();
        scheduler_.waitForFinished();
    }
}

QString PrivateSpooler::ErrorLog() const {
    QFile log(folder_ + "/log/error_log");
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}
