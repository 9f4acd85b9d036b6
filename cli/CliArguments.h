#pragma once

#include <optional>
#include <string>
#include <vector>

// The arguments of one command, consumed option by option. Options are written "--name value"
// or "--name=value"; whatever is not taken is a positional argument.
class CliArguments {
  public:
    explicit CliArguments(std::vector<std::string> arguments);

    // The value of an option; sets an error when the option is given without a value.
    std::optional<std::string> TakeOption(const std::string& name);
    bool TakeFlag(const std::string& name);

    // What remains once every option was taken; sets an error for an unknown option.
    std::vector<std::string> TakePositionals();

    bool HasError() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    void SetError(std::string message);

  private:
    std::vector<std::string> arguments_;
    std::string error_;
};
