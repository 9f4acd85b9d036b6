#pragma once

#include "register/FailureReporter.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>

class CommandInput;
class StayRegister;

// Which register a command works on, and opening it.

// The register named by --db: a file's path or a database server's connection string
// ("service=...", "host=... dbname=...", a postgresql:// URI); default "datos.nxd" in the
// current directory.
QString RegisterPath(const CommandInput& input);

// The refusal of a --db value: empty, no UTF-8, or holding a password.
std::optional<std::string> RegisterOptionRefusal(const std::string& value);

// The settings dialog's refusal when `location` is a connection string holding a password.
std::optional<std::string> PasswordRefusalFor(const std::string& location);

// Opens the register at `location`. With `createIfMissing` a missing file, or a server
// database without the table, is given an empty table, as the desktop program does; otherwise
// it is refused, so a mistyped path never leaves an empty register behind. The arrival index
// is made where it is missing and can be. None, with the reason in `error`, on failure.
std::unique_ptr<StayRegister> OpenRegister(const QString& location, bool createIfMissing,
                                           QString& error);

// A reporter that keeps the register's error text in `failure`.
FailureReporter KeepFailure(QString& failure);
