#pragma once

#include "desk/StayEntry.h"

#include <optional>
#include <string>

class CommandInput;

// A stay given on the command line, quoted as "calcular" does it.

// Reads the two dates (the command's arguments), the category and the rates (each the option,
// else the stored setting) and --persons into `draft`, which holds what else the command read,
// then quotes it. When it cannot, prints why and gives no stay, with `status` set: missing or
// malformed dates are a usage error, a refused stay prints the refusal.
std::optional<QuotedStay> QuoteCommandLineStay(const CommandInput& input, StayDraft draft,
                                               int& status);

// The lines quote and save print for a quoted stay: nights, rate, bruto, IVA and total.
std::string QuoteFiguresText(const QuotedStay& stay);

// Prints a message of the string table to stderr; the failure status.
int PrintRefusal(int textId);
