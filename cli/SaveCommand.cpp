#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "core/Categories.h"
#include "core/StayValidation.h"
#include "core/TaxQuote.h"
#include "register/RegisterDatabase.h"
#include "register/RegisterStatements.h"
#include "res/StringTable.h"
#include "settings/SaveRequirements.h"

#include <string>

namespace {

constexpr std::string_view kSaveUsage =
    "Uso: tasvel-cli save [--db RUTA] --ref REFERENCIA --name NOMBRE --persons P\n"
    "                     [--category N] LLEGADA SALIDA\n"
    "\n"
    "Calcula el impuesto de una estancia y la guarda en el registro, como \"calcular\" y\n"
    "\"guardar\" en la ventana principal; escribe el número del registro nuevo y las cifras.\n"
    "\n"
    "  --db RUTA      el registro (por omisión datos.nxd en el directorio actual); se crea\n"
    "                 si no existe\n"
    "  --ref, --name  referencia y nombre del huésped; vacíos solo si Ajustes no los exige\n"
    "  --category N   categoría del establecimiento (0 a 18); sin ella, la de Ajustes\n"
    "  Las fechas se escriben AAAA-MM-DD o DD/MM/AAAA. Una estancia rechazada escribe el\n"
    "  mensaje del formulario en la salida de errores, sale con 1 y no guarda nada.\n";

int SaveUsageError(const std::string& message) {
    return UsageError("save", message, kSaveUsage);
}

int Refusal(int textId) {
    PrintText(stderr, std::string(LoadResourceString(textId)) + "\n");
    return kExitFailed;
}

std::optional<QString> TakeText(CliArguments& arguments, const std::string& option) {
    const std::optional<QString> text =
        ReadCommandLineText(arguments.TakeOption(option).value_or(""));
    if (!text) {
        arguments.SetError(option + " no es texto UTF-8 válido");
    }
    return text;
}

// The id SQLite gave the row this connection inserted last.
std::optional<RecordId> InsertedId(RegisterDatabase& db) {
    std::optional<RecordId> id;
    db.Execute({"SELECT last_insert_rowid()", {}},
               [&id](const RegisterRow& row) { id = row.integer(0); });
    return id;
}

} // namespace

int RunSaveCommand(CliArguments& arguments) {
    if (arguments.TakeFlag("--help") || arguments.TakeFlag("-h")) {
        PrintText(stdout, kSaveUsage);
        return kExitOk;
    }
    if (arguments.TakeFlag("--print") || arguments.TakeOption("--pdf")) {
        return SaveUsageError(
            "--print y --pdf todavía no están disponibles; no se ha guardado nada");
    }
    const std::optional<QString> path = TakeRegisterPath(arguments);
    const std::optional<QString> reference = TakeText(arguments, "--ref");
    const std::optional<QString> name = TakeText(arguments, "--name");
    const std::optional<std::string> persons = arguments.TakeOption("--persons");
    const std::optional<std::string> categoryOption = arguments.TakeOption("--category");
    const std::vector<std::string> dates = arguments.TakePositionals();
    if (arguments.HasError()) {
        return SaveUsageError(arguments.Error());
    }
    if (dates.size() != 2) {
        return SaveUsageError("hacen falta dos fechas, LLEGADA y SALIDA");
    }
    const auto arrival = ReadCommandLineDate(dates[0]);
    const auto departure = ReadCommandLineDate(dates[1]);
    if (!arrival || !departure) {
        return SaveUsageError("fecha no válida: " + (arrival ? dates[1] : dates[0]));
    }
    std::string error;
    const auto category = ChosenCategory(categoryOption, error);
    if (!category) {
        return SaveUsageError(error);
    }

    // The form's order: the stay is calculated first, then the required fields are checked.
    const auto rate = RateForCategory(*category);
    const float nightlyRate = rate ? rate->rate : 0.0f;
    const std::int32_t personCount = ReadPersons(persons.value_or(""));
    if (const auto refusal = ValidateStayInput(nightlyRate, personCount, *arrival, *departure)) {
        return Refusal(RefusalFor(*refusal).textId);
    }
    if (const auto missing =
            CheckSaveRequirements(SettingsStore(QStringLiteral("tasvel")), *reference, *name)) {
        return Refusal(missing->textId);
    }
    const TaxQuote quote = ComputeTaxQuote(*arrival, *departure, nightlyRate, personCount);

    RegisterDatabase db;
    QString failure;
    if (!OpenRegister(db, *path, true, failure)) {
        return CommandFailure("save", failure);
    }
    StayRecord stay;
    stay.ref = *reference;
    stay.nombre = *name;
    stay.llegada = *arrival;
    stay.salida = *departure;
    stay.pax = personCount;
    stay.precio = nightlyRate;
    stay.bruto = quote.bruto;
    stay.iva = quote.iva;
    stay.total = quote.total;
    if (!db.Execute(InsertStay(stay), {},
                    [&failure](const QString& message) { failure = message; })) {
        return CommandFailure("save", failure);
    }
    const std::optional<RecordId> id = InsertedId(db);
    PrintText(stdout, "Registro: " + (id ? std::to_string(*id) : std::string("?")) + "\n" +
                          QuoteFiguresText(quote, rate->label));
    return kExitOk;
}
