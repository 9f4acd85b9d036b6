/*
 * Deletes stays one id at a time, adding up the changes each deletion reports. A failure marks the
 * result incomplete and, under Stop, skips every later id.
 */
#include "desk/StayDeletion.h"

StaysDeleted DeleteStays(StayRegister& stays, std::span<const RecordId> ids,
                         AfterFailedDeletion afterFailure, const FailureReporter& report) {
    StaysDeleted deleted;
    for (const RecordId id : ids) {
        const std::optional<std::int64_t> changes = stays.Delete(id, report);
        if (!changes) {
            deleted.complete = false;
            if (afterFailure == AfterFailedDeletion::Stop) {
                break;
            }
            continue;
        }
        deleted.count += *changes;
    }
    return deleted;
}
