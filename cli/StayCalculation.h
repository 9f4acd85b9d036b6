#pragma once

#include "core/Dates.h"
#include "core/TaxQuote.h"

#include <cstdint>
#include <functional>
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

// Reads the two dates, the category and the rates (each the option, else the stored setting)
// and the persons, then validates and computes the stay; `rate` is the rate of the arrival
// night. When it cannot, prints why and gives no stay, with `status` set: a malformed date,
// category or rates word goes to `usageError`, a refused stay prints the refusal.
std::optional<CalculatedStay> CalculateStay(
    const std::optional<std::string>& categoryOption, const std::optional<std::string>& ratesOption,
    const std::optional<std::string>& personsOption, const std::vector<std::string>& dates,
    const std::function<int(const std::string&)>& usageError, int& status);

// Prints a message of the string table to stderr; the failure status.
int PrintRefusal(int textId);
