#pragma once

#include "cli/CommandDeclaration.h"

#include <string>

// The bash completion of tasvel-cli (dist/tasvel-cli.bash-completion), made from the commands'
// declarations: the commands, each command's options, the words, files or folders their values
// take, and the files its arguments name.
std::string BashCompletionScript(const CommandList& commands);
