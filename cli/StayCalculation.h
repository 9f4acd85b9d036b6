#pragma once

#include "core/Dates.h"
#include "core/TaxQuote.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A stay given on the command line, checked and calculated as "calcular" does it.
struct CalculatedStay {
    CalendarDate arrival;
    CalendarDate departure;
    std::int32_t persons;
    float rate;
    std::string_view rateLabel;
    TaxQuote quote;
};

class CommandInput;

// Reads the two dates (the command's arguments), the category and the rates (each the option,
// else the stored setting) and --persons, then validates and computes the stay; `rate` is the
// rate of the arrival night. When it cannot, prints why and gives no stay, with `status` set:
// missing or malformed dates are a usage error, a refused stay prints the refusal.
// With `someoneExempt`, no paying persons (--persons 0) are taken too.
std::optional<CalculatedStay> CalculateStay(const CommandInput& input, int& status,
                                            bool someoneExempt = false);

// Prints a message of the string table to stderr; the failure status.
int PrintRefusal(int textId);
