#pragma once

// Printing needs Qt's GUI and print support libraries, several times the start-up of the rest
// of the command line. tasvel-cli therefore leaves the commands that print to its companion
// tasvel-cli-print, installed in the program folder of the package (libexec) or beside it, which
// runs every command the same way.

// Runs tasvel-cli-print, found relative to this program's directory, with the same arguments,
// input and output, and gives its exit status; on POSIX systems it replaces this process. The
// failure status, with a message, when it cannot be found or started.
int RunPrintingProgram(char** argv);
