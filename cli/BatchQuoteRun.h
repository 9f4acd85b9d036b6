#pragma once

#include "core/RateSchedule.h"

// `tasvel-cli quote --batch`: quotes every line of standard input under `rule` and writes the
// answers to standard output in the same order. kExitOk, or kExitFailed when a line was
// malformed.
int RunBatchQuote(RateRule rule);
