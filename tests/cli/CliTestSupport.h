#pragma once

#include "register/RegisterDatabase.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/TempDir.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// A temporary working directory with its own settings, where tasvel-cli runs; the register is
// "datos.nxd" in it.
class CliTest : public ::testing::Test {
  protected:
    CliResult Run(const QStringList& arguments, const QByteArray& input = {}) {
        return RunCli(arguments, directory_.filePath("settings"), input, environment_);
    }

    // Runs SQL on the register over a connection of its own; a missing register is first
    // created with its table. A failure fails the test.
    void Sql(const std::string& sql);
    // The rows of a query as SQLite's texts ("<NULL>" for NULL).
    std::vector<QStringList> Rows(const std::string& sql);
    // Inserts a stay with the given values (SQL literals) for the columns after id.
    void InsertRow(const std::string& values);

    ScopedTestDirectory directory_;
    CliEnvironment environment_; // for every run
};

// The lines of a command's output, without the line ends.
QStringList OutputLines(const QString& out);
