#pragma once

#include "cli/CliArguments.h"

#include <map>
#include <string>
#include <vector>

using CommandFunction = int (*)(CliArguments& arguments);
using CommandTable = std::map<std::string, CommandFunction>;

// The settings and register names the desktop program uses: organisation "Tarvenix",
// application "tasvel". Called right after the application object is made.
void UseDesktopSettings();

// Runs the command named by the first argument with the rest, answers --help and unknown
// commands, and makes sure the output was written. The exit status.
int RunCommandLine(const std::vector<std::string>& arguments, const CommandTable& commands);
