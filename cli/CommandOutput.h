#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// What the commands write: their output and their messages.

void PrintText(std::FILE* stream, std::string_view text);

// Writes `out` to stdout and empties it; false when the output cannot be written.
bool WriteOut(std::string& out);
// Flushes stdout; false when some output was lost.
bool FinishOut();
