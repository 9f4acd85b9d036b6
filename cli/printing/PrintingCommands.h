#pragma once

#include "cli/CliArguments.h"

// The commands that print, run by tasvel-cli-print.
int RunReceiptCommand(CliArguments& arguments);
int RunListingCommand(CliArguments& arguments);
// save, also with --print or --pdf FILE.
int RunSaveAndPrint(CliArguments& arguments);
