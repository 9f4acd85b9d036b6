#include "cli/CliSupport.h"
#include "cli/Commands.h"

#include <QCoreApplication>

#include <cstring>
#include <map>
#include <string>

namespace {

constexpr std::string_view kUsage =
    "Uso: tasvel-cli ORDEN [opciones]\n"
    "\n"
    "Órdenes:\n"
    "  quote     calcula el impuesto de una estancia, o de muchas con --batch\n"
    "  save      calcula una estancia y la guarda en el registro\n"
    "  list      lista las estancias del registro, en tabla o en CSV para hoja de cálculo\n"
    "  totals    suma las estancias, también por mes, trimestre o año\n"
    "  delete    borra estancias del registro por su número\n"
    "\n"
    "\"tasvel-cli ORDEN --help\" explica cada orden.\n";

// Printing from the command line comes later; until then these say so instead of succeeding.
int NotYetAvailable(CliArguments&) {
    PrintText(stderr, "tasvel-cli: esta orden todavía no está disponible\n");
    return kExitUsage;
}

} // namespace

void PrintText(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The desktop program's settings are the ones to read.
    QCoreApplication::setOrganizationName(QStringLiteral("Tarvenix"));
    QCoreApplication::setApplicationName(QStringLiteral("tasvel"));

    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintText(argc < 2 ? stderr : stdout, kUsage);
        return argc < 2 ? kExitUsage : kExitOk;
    }
    const std::map<std::string, int (*)(CliArguments&)> commands{
        {"quote", RunQuoteCommand},   {"save", RunSaveCommand},     {"list", RunListCommand},
        {"totals", RunTotalsCommand}, {"delete", RunDeleteCommand}, {"receipt", NotYetAvailable},
        {"listing", NotYetAvailable},
    };
    const auto command = commands.find(argv[1]);
    if (command == commands.end()) {
        PrintText(stderr, std::string("tasvel-cli: orden desconocida: ") + argv[1] + "\n\n");
        PrintText(stderr, kUsage);
        return kExitUsage;
    }
    CliArguments arguments(std::vector<std::string>(argv + 2, argv + argc));
    const int status = command->second(arguments);
    if (!FinishOut()) {
        PrintText(stderr, "tasvel-cli: no se pudo escribir la salida\n");
        return kExitFailed;
    }
    return status;
}
