/*
 * Dispatches the program's arguments. A first argument of --help, -h, --version or
 * --bash-completion is answered on its own; any other first argument names a command, and
 * CommandInput parses the rest. A command that prints, or that was given a printing option, goes
 * to the printing program when one is supplied; otherwise its run function is called. After a
 * command, FinishOut decides the status: if it fails, the result is the failure status whatever
 * the command returned.
 */
#include "cli/CommandLine.h"

#include "core/ProgramIdentity.h"

#include "cli/BashCompletion.h"
#include "cli/CommandHelp.h"
#include "cli/CommandInput.h"
#include "cli/Commands.h"
#include "res/ProgramVersion.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// True when the command itself prints, or when any option marked as printing was given on this
// command line.
bool NeedsPrinting(const CommandDeclaration& command, const CommandInput& input) {
    return command.prints || std::any_of(command.options.begin(), command.options.end(),
                                         [&input](const CommandOption& option) {
                                             return option.prints && input.IsSet(option.Name());
                                         });
}

// The order matters. Help is checked before errors, because CommandInput stops parsing once it
// sees help; the printing handoff happens only for arguments that passed every check.
int RunCommand(const CommandDeclaration& command, const std::vector<std::string>& arguments,
               const std::function<int()>& runPrintingProgram) {
    const CommandInput input(command, arguments);
    if (input.AsksForHelp()) {
        PrintText(stdout, CommandHelp(command));
        return kExitOk;
    }
    if (input.Error()) {
        return input.UsageError(*input.Error());
    }
    if (runPrintingProgram && NeedsPrinting(command, input)) {
        return runPrintingProgram();
    }
    // A printing command declared without a run function fails here when no printing program took
    // it.
    if (command.run == nullptr) {
        return input.Failure(QStringLiteral("esta orden solo la ejecuta tasvel-cli-print"));
    }
    return command.run(input);
}

} // namespace

void UseDesktopSettings() {
    QCoreApplication::setOrganizationName(QString::fromLatin1(ProgramIdentity::kOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(ProgramIdentity::kProgram));
}

int RunCommandLine(const std::vector<std::string>& arguments, const CommandList& commands,
                   const std::function<int()>& runPrintingProgram) {
    // With no arguments at all, the program help goes to stderr with the usage status. An explicit
    // request for help prints it to stdout as success.
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
        PrintText(arguments.empty() ? stderr : stdout, ProgramHelp(commands));
        return arguments.empty() ? kExitUsage : kExitOk;
    }
    if (arguments[0] == "--version") {
        PrintText(stdout, std::string("tasvel-cli ") + kProgramVersion + "\n");
        return kExitOk;
    }
    // Not in the usage: what dist/tasvel-cli.bash-completion is made from.
    if (arguments[0] == "--bash-completion") {
        PrintText(stdout, BashCompletionScript(commands));
        return kExitOk;
    }
    const CommandDeclaration* command = FindCommand(commands, arguments[0]);
    if (command == nullptr) {
        PrintText(stderr, "tasvel-cli: orden desconocida: " + arguments[0] + "\n\n");
        PrintText(stderr, ProgramHelp(commands));
        return kExitUsage;
    }
    // The command's name is dropped so that CommandInput sees only the command's own options and
    // arguments.
    const int status =
        RunCommand(*command, std::vector<std::string>(arguments.begin() + 1, arguments.end()),
                   runPrintingProgram);
    if (!FinishOut()) {
        PrintText(stderr, "tasvel-cli: no se pudo escribir la salida\n");
        return kExitFailed;
    }
    return status;
}
