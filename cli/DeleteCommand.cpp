#include "cli/CommandInput.h"
#include "cli/Commands.h"
#include "cli/RegisterOpening.h"
#include "register/RecordId.h"
#include "register/StayRegister.h"

#include <string>
#include <vector>

namespace {

std::string DeletedText(long long count) {
    return std::to_string(count) + (count == 1 ? " registro borrado\n" : " registros borrados\n");
}

} // namespace

int RunDeleteCommand(const CommandInput& input) {
    const std::vector<std::string>& texts = input.Arguments();
    // Every id is read before anything is deleted.
    std::vector<RecordId> ids;
    for (const std::string& text : texts) {
        const std::optional<RecordId> id = ParseRecordId(QString::fromUtf8(text));
        if (!id) {
            return input.UsageError("ID no válido: " + text + "; no se ha borrado nada");
        }
        ids.push_back(*id);
    }
    QString failure;
    const std::unique_ptr<StayRegister> stays = OpenRegister(RegisterPath(input), false, failure);
    if (!stays) {
        return input.Failure(failure);
    }
    long long deleted = 0;
    for (const RecordId id : ids) {
        const std::optional<std::int64_t> changes = stays->Delete(id, KeepFailure(failure));
        if (!changes) {
            // What was deleted before the failure stays deleted: say how much.
            PrintText(stdout, DeletedText(deleted));
            return input.Failure(failure);
        }
        deleted += *changes;
    }
    PrintText(stdout, DeletedText(deleted));
    return kExitOk;
}
