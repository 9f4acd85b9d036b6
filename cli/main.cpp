#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/PrintingProgram.h"
#include "cli/ProgramArguments.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    PrepareStandardOutput();
    // The application object may take arguments of its own out of argv; the printing program
    // is given them all.
    std::vector<char*> original(argv, argv + argc + 1);
    QCoreApplication app(argc, argv);
    UseDesktopSettings();
    return RunCommandLine(arguments, Commands(nullptr),
                          [&original] { return RunPrintingProgram(original.data()); });
}
