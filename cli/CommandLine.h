#pragma once

#include "cli/CommandDeclaration.h"

#include <functional>
#include <string>
#include <vector>

// The settings and register names the desktop program uses: organisation "Tarvenix",
// application "tasvel". Called right after the application object is made.
void UseDesktopSettings();

// Runs the command named by the first argument with the rest, answers --help, --version and
// unknown commands, and makes sure the output was written. A command that prints, or is given
// an option that prints, goes to `runPrintingProgram` when there is one. The exit status.
int RunCommandLine(const std::vector<std::string>& arguments, const CommandList& commands,
                   const std::function<int()>& runPrintingProgram);
