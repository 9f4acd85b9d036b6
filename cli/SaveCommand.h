#pragma once

#include "cli/StayCalculation.h"

#include <QString>

#include <optional>
#include <string>

class CommandInput;

// Where `save` puts the receipt of the stay it saved when asked to with --print or --pdf. The
// printing program gives one; without it save knows neither option.
class SaveReceiptOutput {
  public:
    virtual ~SaveReceiptOutput() = default;

    // Reads --print and --pdf FILE; false when neither is given. The refusal, in `error`, when
    // they cannot go together.
    virtual bool Use(const CommandInput& input, std::optional<std::string>& error) = 0;
    // Once the stay is accepted, before anything is stored. False, with the reason, when the
    // receipt could not be made: then nothing is stored.
    virtual bool Prepare(QString& failure) = 0;
    // After the stay is stored: prints its receipt. kExitOk, or kExitNotPrinted with the reason
    // printed to stderr.
    virtual int Print(const QuotedStay& stay) = 0;
};

// `tasvel-cli save`; `receipt` is null where printing is not available.
int RunSaveCommand(const CommandInput& input, SaveReceiptOutput* receipt);
