#pragma once

#include <string>

// An amount with exactly two decimals, correctly rounded, no grouping: the "%.2f" of the C
// library, with the given decimal separator whatever the process's locale.
std::string FormatAmount(double value, char decimalSeparator = '.');

// Appends the same text to `out` without allocating a new string.
void AppendAmount(std::string& out, double value, char decimalSeparator = '.');
