#pragma once

#include "cli/CliArguments.h"

#include <cstdio>
#include <string_view>

// Exit statuses of tasvel-cli.
enum CliExit : int {
    kExitOk = 0,
    kExitFailed = 1, // a refused stay, a malformed batch line, a register failure, lost output
    kExitUsage = 2,  // a malformed command line
    // save --print or --pdf: the stay is saved (its number is on standard output), its receipt
    // was not printed
    kExitNotPrinted = 3,
};

void PrintText(std::FILE* stream, std::string_view text);

int RunQuoteCommand(CliArguments& arguments);
// save without --print and --pdf, which only the printing program takes.
int RunSaveWithoutPrinting(CliArguments& arguments);
int RunListCommand(CliArguments& arguments);
int RunTotalsCommand(CliArguments& arguments);
int RunDeleteCommand(CliArguments& arguments);
int RunBackupCommand(CliArguments& arguments);
int RunBackupsCommand(CliArguments& arguments);
int RunRestoreCommand(CliArguments& arguments);
int RunCopyCommand(CliArguments& arguments);
