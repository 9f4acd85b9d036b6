/*
 * Runs delete: it parses every id argument, opens the register, and deletes through DeleteStays,
 * stopping at the first failure. It then prints how many stays were deleted.
 */
#include "cli/CommandInput.h"
#include "cli/Commands.h"
#include "cli/RegisterOpening.h"
#include "desk/StayDeletion.h"
#include "register/RecordId.h"
#include "register/StayRegister.h"

#include <string>
#include <vector>

namespace {

// The singular form is used only for exactly one, so 0 gives "0 registros borrados".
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
        // A single bad id such as "abc" refuses the whole command as a usage error before the
        // register is even opened.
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
    const StaysDeleted deleted =
        DeleteStays(*stays, ids, AfterFailedDeletion::Stop, KeepFailure(failure));
    // What was deleted before a failure stays deleted: say how much.
    PrintText(stdout, DeletedText(deleted.count));
    // The exit is OK only when the deletion completed; otherwise the failure follows the count
    // already printed.
    return deleted.complete ? kExitOk : input.Failure(failure);
}
