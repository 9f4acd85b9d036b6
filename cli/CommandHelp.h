#pragma once

#include "cli/CommandDeclaration.h"

#include <string>

// The help texts, made from the commands' declarations and wrapped to 80 columns.

// "tasvel-cli COMMAND --help": its usage lines, what it does, its options and notes.
std::string CommandHelp(const CommandDeclaration& command);

// "tasvel-cli --help": the program's usage with every command and its summary.
std::string ProgramHelp(const CommandList& commands);
