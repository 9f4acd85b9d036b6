#pragma once

#include <cstddef>
#include <string>

// An amount with exactly two decimals, correctly rounded, no grouping: the "%.2f" of the C
// library, with the given decimal separator whatever the process's locale.
std::string FormatAmount(double value, char decimalSeparator = '.');

// Appends the same text to `out` without allocating a new string.
void AppendAmount(std::string& out, double value, char decimalSeparator = '.');

// The longest text of an amount: the largest double written out in full.
constexpr std::size_t kAmountTextMax = 320;

// Writes the same text at `out`, which has room for kAmountTextMax characters; returns the end
// of what it wrote.
char* WriteAmount(char* out, double value, char decimalSeparator = '.');
