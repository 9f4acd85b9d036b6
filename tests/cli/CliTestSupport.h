#pragma once

#include "tests/cli/CliProcess.h"
#include "tests/register/file/RegisterTestSupport.h"

#include <QStringList>

// A temporary working directory with its own settings, where tasvel-cli runs; the register is
// "datos.nxd" in it, reached by SQL of the test's own.
class CliTest : public RegisterSqlTest {
  protected:
    CliResult Run(const QStringList& arguments, const QByteArray& input = {}) {
        return RunCli(arguments, directory_.filePath("settings"), input, environment_);
    }

    CliEnvironment environment_; // for every run
};

// The lines of a command's output, without the line ends.
QStringList OutputLines(const QString& out);
