#pragma once

#include "register/StayExemptions.h"

#include <QString>

#include <optional>

// Why the exempt persons given for a stay are not taken.
struct ExemptionsRefusal {
    enum class Kind {
        Unstorable,         // a count or the note cannot be stored; `fault` says which
        NoteWithoutPersons, // a supporting text, but nobody exempt for it to support
    };
    Kind kind;
    QString fault;
};

// The first reason the exemptions of a stay being entered are refused; none when they are
// taken. Each face words the refusal its own way.
std::optional<ExemptionsRefusal> CheckEntryExemptions(const StayExemptions& exemptions);
