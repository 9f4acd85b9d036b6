#pragma once

#include "cli/CliArguments.h"

#include <cstdio>
#include <string_view>

// Exit statuses of tasvel-cli.
enum CliExit : int {
    kExitOk = 0,
    kExitFailed = 1, // a refused stay, a malformed batch line, a register failure, lost output
    kExitUsage = 2,  // a malformed command line
};

void PrintText(std::FILE* stream, std::string_view text);

int RunQuoteCommand(CliArguments& arguments);
int RunSaveCommand(CliArguments& arguments);
int RunListCommand(CliArguments& arguments);
int RunTotalsCommand(CliArguments& arguments);
int RunDeleteCommand(CliArguments& arguments);
