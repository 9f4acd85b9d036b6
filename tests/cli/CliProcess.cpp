/*
 * Starts the program as a child process with the system environment, XDG_CONFIG_HOME set to the
 * given folder and the extra variables applied, then writes the input and waits up to two minutes
 * for it to end.
 */
#include "tests/cli/CliProcess.h"

#include <QProcess>
#include <QProcessEnvironment>

CliResult RunCli(const QStringList& arguments, const QString& configHome, const QByteArray& input,
                 const CliEnvironment& environment, const QString& program) {
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert("XDG_CONFIG_HOME", configHome);
    for (auto variable = environment.begin(); variable != environment.end(); ++variable) {
        if (variable.value().isEmpty()) {
            variables.remove(variable.key());
        } else {
            variables.insert(variable.key(), variable.value());
        }
    }
    process.setProcessEnvironment(variables);
    process.start(program, arguments);
    process.waitForStarted();
    process.write(input);
    // Closing stdin lets a program that reads until end of file finish instead of waiting for
    // more.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    CliResult result;
    // An abnormal end, such as a crash, gives -1 rather than an exit code.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.outBytes = process.readAllStandardOutput();
    result.out = QString::fromUtf8(result.outBytes);
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}
