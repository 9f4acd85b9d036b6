#pragma once

class CommandInput;

// The commands that print, run by tasvel-cli-print.
int RunReceiptCommand(const CommandInput& input);
int RunListingCommand(const CommandInput& input);
// save, also with --print or --pdf FILE.
int RunSaveAndPrint(const CommandInput& input);
