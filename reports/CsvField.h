#pragma once

#include <string>
#include <string_view>

// Appends one CSV field to `out`, between double quotes (each quote doubled) when it holds the
// separator, a quote or a line break, as RFC 4180 has it.
void AppendCsvField(std::string& out, std::string_view field, char separator);
