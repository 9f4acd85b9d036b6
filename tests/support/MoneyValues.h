#pragma once

#include "core/Money.h"

#include <ostream>

// An amount written in euros, as a register holding that double reads it: to the nearest cent.
inline Money Euros(double euros) {
    return Money::FromStored(euros).value();
}

// Lets GoogleTest show an amount as its text in failure messages.
inline void PrintTo(Money amount, std::ostream* out) {
    *out << amount.Text();
}
