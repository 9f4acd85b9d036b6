#pragma once

#include "register/StayRegister.h"

#include <cstdint>
#include <span>

// Deleting stored stays by id, with their exemptions, each in a transaction of its own.
struct StaysDeleted {
    std::int64_t count = 0; // stays that left the register (an id none had deletes nothing)
    bool complete = true;   // false when a deletion failed (reported)
};

// What follows a failed deletion: the next ids are deleted all the same (the window, whose
// rows leave the list anyway), or none is (the command line, which says how far it got).
enum class AfterFailedDeletion { GoOn, Stop };

StaysDeleted DeleteStays(StayRegister& stays, std::span<const RecordId> ids,
                         AfterFailedDeletion afterFailure, const FailureReporter& report);
