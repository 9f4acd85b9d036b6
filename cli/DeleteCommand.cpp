#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "register/StayRegister.h"
#include "register/RecordId.h"

#include <string>
#include <vector>

namespace {

constexpr std::string_view kDeleteUsage =
    "Uso: tasvel-cli delete [--db RUTA] ID...\n"
    "\n"
    "Borra del registro las estancias con esos números, sin preguntar, y escribe cuántas ha\n"
    "borrado (un número que no está en el registro no cuenta). Si algún ID no es un número\n"
    "no se borra nada.\n"
    "\n"
    "  --db RUTA      el registro (por omisión datos.nxd en el directorio actual); tiene\n"
    "                 que existir\n";

int DeleteUsageError(const std::string& message) {
    return UsageError("delete", message, kDeleteUsage);
}

std::string DeletedText(long long count) {
    return std::to_string(count) + (count == 1 ? " registro borrado\n" : " registros borrados\n");
}

} // namespace

int RunDeleteCommand(CliArguments& arguments) {
    if (AnswerHelp(arguments, kDeleteUsage)) {
        return kExitOk;
    }
    const std::optional<QString> path = TakeRegisterPath(arguments);
    const std::vector<std::string> texts = arguments.TakePositionals();
    if (arguments.HasError()) {
        return DeleteUsageError(arguments.Error());
    }
    if (texts.empty()) {
        return DeleteUsageError("falta algún ID");
    }
    // Every id is read before anything is deleted.
    std::vector<RecordId> ids;
    for (const std::string& text : texts) {
        const std::optional<RecordId> id = ParseRecordId(QString::fromUtf8(text));
        if (!id) {
            return DeleteUsageError("ID no válido: " + text + "; no se ha borrado nada");
        }
        ids.push_back(*id);
    }
    QString failure;
    const std::unique_ptr<StayRegister> stays = OpenRegister(*path, false, failure);
    if (!stays) {
        return CommandFailure("delete", failure);
    }
    long long deleted = 0;
    for (const RecordId id : ids) {
        const std::optional<std::int64_t> changes = stays->Delete(id, KeepFailure(failure));
        if (!changes) {
            // What was deleted before the failure stays deleted: say how much.
            PrintText(stdout, DeletedText(deleted));
            return CommandFailure("delete", failure);
        }
        deleted += *changes;
    }
    PrintText(stdout, DeletedText(deleted));
    return kExitOk;
}
