#pragma once

#include <QString>

#include <functional>

// Receives the register's error text when a statement fails; the caller decides how to show it.
using FailureReporter = std::function<void(const QString& message)>;
