#include "cli/SaveCommand.h"
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "register/StayRegister.h"
#include "settings/SaveRequirements.h"

#include <QUuid>

#include <string>

namespace {

constexpr std::string_view kSaveUsage =
    "Uso: tasvel-cli save [--db RUTA] --ref REFERENCIA --name NOMBRE --persons P\n"
    "                     [--category N] [--rates original|vigentes]\n"
    "                     [--print | --pdf ARCHIVO] LLEGADA SALIDA\n"
    "\n"
    "Calcula el impuesto de una estancia y la guarda en el registro, como \"calcular\" y\n"
    "\"guardar\" en la ventana principal; escribe el número del registro nuevo y las cifras.\n"
    "\n"
    "  --db RUTA      el registro (por omisión datos.nxd en el directorio actual); se crea\n"
    "                 si no existe\n"
    "  --ref, --name  referencia y nombre del huésped; vacíos solo si Ajustes no los exige\n"
    "  --category N   categoría del establecimiento (0 a 18); sin ella, la de Ajustes\n"
    "  --rates original|vigentes\n"
    "                 la tabla original para todas las fechas, o cada noche con las\n"
    "                 tarifas de la ley vigente en su fecha (desde 2018); sin ella, lo\n"
    "                 elegido en Ajustes. Se guarda como precio la tarifa de la noche de\n"
    "                 llegada\n"
    "  --print        imprime además el recibo (\"Factura\") en la impresora predeterminada,\n"
    "                 como la ventana principal al guardar\n"
    "  --pdf ARCHIVO  escribe el recibo en ese archivo PDF en vez de imprimirlo; si no se\n"
    "                 puede escribir, no se guarda nada\n"
    "  Las fechas se escriben AAAA-MM-DD o DD/MM/AAAA. Una estancia rechazada escribe el\n"
    "  mensaje del formulario en la salida de errores, sale con 1 y no guarda nada. Sin\n"
    "  impresora predeterminada, --print guarda la estancia, avisa en la salida de errores\n"
    "  y sale con 3.\n";

int SaveUsageError(const std::string& message) {
    return UsageError("save", message, kSaveUsage);
}

std::optional<QString> TakeText(CliArguments& arguments, const std::string& option) {
    const std::optional<QString> text =
        ReadCommandLineText(arguments.TakeOption(option).value_or(""));
    if (!text) {
        arguments.SetError(option + " no es texto UTF-8 válido");
    }
    return text;
}

} // namespace

int RunSaveWithoutPrinting(CliArguments& arguments) {
    return RunSaveCommand(arguments, nullptr);
}

int RunSaveCommand(CliArguments& arguments, SaveReceiptOutput* receipt) {
    if (AnswerHelp(arguments, kSaveUsage)) {
        return kExitOk;
    }
    const bool printing = receipt != nullptr && receipt->TakeOptions(arguments);
    const std::optional<QString> path = TakeRegisterPath(arguments);
    const std::optional<QString> reference = TakeText(arguments, "--ref");
    const std::optional<QString> name = TakeText(arguments, "--name");
    const std::optional<std::string> persons = arguments.TakeOption("--persons");
    const std::optional<std::string> categoryOption = arguments.TakeOption("--category");
    const std::optional<std::string> ratesOption = arguments.TakeOption("--rates");
    const std::vector<std::string> dates = arguments.TakePositionals();
    if (arguments.HasError()) {
        return SaveUsageError(arguments.Error());
    }
    // The form's order: the stay is calculated first, then the required fields are checked.
    int status = kExitOk;
    const auto stay =
        CalculateStay(categoryOption, ratesOption, persons, dates, SaveUsageError, status);
    if (!stay) {
        return status;
    }
    if (const auto missing = CheckSaveRequirements(DesktopSettings(), *reference, *name)) {
        return PrintRefusal(missing->textId);
    }

    QString failure;
    if (printing && !receipt->Prepare(failure)) {
        return CommandFailure("save", failure);
    }
    const std::unique_ptr<StayRegister> stays = OpenRegister(*path, true, failure);
    if (!stays) {
        return CommandFailure("save", failure);
    }
    // The key of this computed stay: a save whose answer was lost with the connection is
    // tried once more under it, and a server that stored it the first time stores nothing new.
    const QUuid key = QUuid::createUuid();
    const StayRecord record = NewStayRecord(*reference, *name, stay->arrival, stay->departure,
                                            stay->persons, stay->rate, stay->quote);
    StayRegister::SaveOutcome saved = stays->Save(record, key, KeepFailure(failure));
    if (saved == StayRegister::SaveOutcome::Failed && !stays->Reachable()) {
        saved = stays->Save(record, key, KeepFailure(failure));
    }
    if (saved == StayRegister::SaveOutcome::Failed) {
        return CommandFailure("save", failure);
    }
    if (saved == StayRegister::SaveOutcome::AlreadyStored) {
        PrintText(stderr, "tasvel-cli save: la estancia ya estaba guardada (se perdió la "
                          "respuesta del servidor); no se ha guardado otra vez\n");
    }
    // The receipt does not need the stay's number: it prints even when that cannot be read.
    const int printed = printing ? receipt->Print(*reference, *name, *stay) : kExitOk;
    const std::optional<RecordId> id = stays->LastInsertedId(KeepFailure(failure));
    if (!id) {
        return CommandFailure("save", "la estancia se ha guardado, pero no se pudo leer su "
                                      "número: " +
                                          failure);
    }
    PrintText(stdout, "Registro: " + std::to_string(*id) + "\n" +
                          QuoteFiguresText(stay->quote, stay->rateLabel));
    return printed;
}
