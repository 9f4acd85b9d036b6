#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/StaySelection.h"
#include "register/StayList.h"
#include "register/StayRegister.h"
#include "reports/StayListText.h"

#include <string>

namespace {

constexpr std::string_view kListUsage =
    "Uso: tasvel-cli list [--db RUTA] [--from FECHA] [--to FECHA] [--name TEXTO]\n"
    "                     [--format table|csv]\n"
    "\n"
    "Lista las estancias del registro con las celdas de la lista de Resumen: fechas\n"
    "DD/MM/AAAA, importes con coma decimal.\n"
    "\n"
    "  --db RUTA      el registro (por omisión datos.nxd en el directorio actual); tiene\n"
    "                 que existir\n"
    "  --format table una línea por estancia, celdas separadas por \" | \" (por omisión)\n"
    "  --format csv   para una hoja de cálculo en español: UTF-8 con BOM, campos separados\n"
    "                 por \";\", líneas CRLF, comillas donde el campo lleva \";\", comillas o\n"
    "                 saltos de línea; una referencia o un nombre que empieza por = + - @\n"
    "                 lleva delante un apóstrofo, para que no se tome por una fórmula\n";

std::string ListUsage() {
    return std::string(kListUsage) + kSelectionHelp;
}

int ListUsageError(const std::string& message) {
    return UsageError("list", message, ListUsage());
}

} // namespace

int RunListCommand(CliArguments& arguments) {
    if (AnswerHelp(arguments, ListUsage())) {
        return kExitOk;
    }
    const std::optional<QString> path = TakeRegisterPath(arguments);
    const StaySelection selection = StaySelection::Take(arguments);
    const std::optional<std::string> formatOption = arguments.TakeOption("--format");
    RefuseExtraArguments(arguments);
    if (arguments.HasError()) {
        return ListUsageError(arguments.Error());
    }
    TableTextWriter::Format format = TableTextWriter::Format::Table;
    if (formatOption == "csv") {
        format = TableTextWriter::Format::Csv;
    } else if (formatOption && formatOption != "table") {
        return ListUsageError("formato desconocido: " + *formatOption + " (table o csv)");
    }
    QString failure;
    const std::unique_ptr<StayRegister> stays = OpenRegister(*path, false, failure);
    if (!stays) {
        return CommandFailure("list", failure);
    }
    TableTextWriter writer(format);
    AppendStayListHeading(writer);
    // The stays go out in parts, so a register of any size needs little memory.
    bool written = true;
    const bool selected = stays->StreamStays(
        selection.Filter(),
        [&](const StayList& part) {
            AppendStayListRows(writer, part);
            written = WriteOut(writer.Text()) && written;
        },
        KeepFailure(failure));
    if (!selected) {
        return CommandFailure("list", failure);
    }
    if (!FinishOut() || !written) {
        return CommandFailure("list", QStringLiteral("no se pudo escribir la salida"));
    }
    return kExitOk;
}
