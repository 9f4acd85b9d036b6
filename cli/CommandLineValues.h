#pragma once

#include "core/Categories.h"
#include "core/Dates.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// Values as the command line and the batch write them.

// YYYY-MM-DD or DD/MM/YYYY.
std::optional<CalendarDate> ReadCommandLineDate(std::string_view text);

// A command-line text as UTF-8; no value when it is not valid UTF-8.
std::optional<QString> ReadCommandLineText(const std::string& text);

// A category written as text, on the command line or in a batch line: an integer, in range or
// not; none for anything else.
std::optional<EstablishmentCategory> ReadCategory(std::string_view text);
