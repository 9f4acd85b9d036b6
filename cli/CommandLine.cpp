#include "cli/CommandLine.h"

#include "core/ProgramIdentity.h"

#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "res/ProgramVersion.h"

#include <QCoreApplication>

namespace {

constexpr std::string_view kUsage =
    "Uso: tasvel-cli ORDEN [opciones]\n"
    "\n"
    "Órdenes:\n"
    "  quote     calcula el impuesto de una estancia, o de muchas con --batch\n"
    "  save      calcula una estancia y la guarda en el registro; con --print o --pdf\n"
    "            imprime además su recibo\n"
    "  list      lista las estancias del registro, en tabla o en CSV para hoja de cálculo\n"
    "  totals    suma las estancias, también por mes, trimestre o año\n"
    "  delete    borra estancias del registro por su número\n"
    "  receipt   imprime el recibo de una estancia guardada, o lo escribe en un PDF\n"
    "  listing   imprime el listado del registro, o lo escribe en un PDF\n"
    "  backup    hace ahora una copia de seguridad del registro\n"
    "  backups   lista las copias de seguridad del registro\n"
    "  restore   devuelve al registro las estancias de una copia de seguridad\n"
    "  copy      copia un registro de un archivo a un servidor PostgreSQL o al revés\n"
    "\n"
    "--db, en las órdenes que lo tienen, toma la ruta de un archivo o la conexión de un\n"
    "servidor PostgreSQL (\"service=recepcion\", \"host=... dbname=...\" o \"postgresql://...\").\n"
    "\n"
    "\"tasvel-cli ORDEN --help\" explica cada orden; \"tasvel-cli --version\" da la versión.\n";

} // namespace

void UseDesktopSettings() {
    QCoreApplication::setOrganizationName(QString::fromLatin1(ProgramIdentity::kOrganization));
    QCoreApplication::setApplicationName(QString::fromLatin1(ProgramIdentity::kProgram));
}

int RunCommandLine(const std::vector<std::string>& arguments, const CommandTable& commands) {
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
        PrintText(arguments.empty() ? stderr : stdout, kUsage);
        return arguments.empty() ? kExitUsage : kExitOk;
    }
    if (arguments[0] == "--version") {
        PrintText(stdout, std::string("tasvel-cli ") + kProgramVersion + "\n");
        return kExitOk;
    }
    const auto command = commands.find(arguments[0]);
    if (command == commands.end()) {
        PrintText(stderr, "tasvel-cli: orden desconocida: " + arguments[0] + "\n\n");
        PrintText(stderr, kUsage);
        return kExitUsage;
    }
    CliArguments commandArguments(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    const int status = command->second(commandArguments);
    if (!FinishOut()) {
        PrintText(stderr, "tasvel-cli: no se pudo escribir la salida\n");
        return kExitFailed;
    }
    return status;
}
