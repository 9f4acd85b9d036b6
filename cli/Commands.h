#pragma once

#include "cli/CommandDeclaration.h"
#include "cli/CommandOutput.h"

// Exit statuses of tasvel-cli.
enum CliExit : int {
    kExitOk = 0,
    kExitFailed = 1, // a refused stay, a malformed batch line, a register failure, lost output
    kExitUsage = 2,  // a malformed command line
    // save --print or --pdf: the stay is saved (its number is on standard output), its receipt
    // was not printed
    kExitNotPrinted = 3,
};

// What only the printing program runs: the commands that print, and save with its receipt.
struct PrintingRuns {
    CommandFunction save;
    CommandFunction receipt;
    CommandFunction listing;
};

// Every command of tasvel-cli, in the order its usage lists them, declared once for both
// programs. Without `printing` the commands that print are declared but not run: tasvel-cli
// leaves them to the printing program.
CommandList Commands(const PrintingRuns* printing);

int RunQuoteCommand(const CommandInput& input);
// save without --print and --pdf, which only the printing program takes.
int RunSaveWithoutPrinting(const CommandInput& input);
int RunListCommand(const CommandInput& input);
int RunTotalsCommand(const CommandInput& input);
int RunDeleteCommand(const CommandInput& input);
int RunBackupCommand(const CommandInput& input);
int RunBackupsCommand(const CommandInput& input);
int RunRestoreCommand(const CommandInput& input);
int RunCopyCommand(const CommandInput& input);
