/*
 * Consumes one command's arguments. Each Take call erases what it matches, so later calls, and
 * TakePositionals last of all, see only what is left. Only the first error is kept.
 */
#include "cli/CliArguments.h"

CliArguments::CliArguments(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

// Every occurrence is taken and the last one wins, so "--from a --from=b" gives "b". A name at the
// very end with no value sets an error and returns no value, even if an earlier value was found.
std::optional<std::string> CliArguments::TakeOption(const std::string& name) {
    std::optional<std::string> value;
    for (size_t i = 0; i < arguments_.size();) {
        const std::string& argument = arguments_[i];
        if (argument == name) {
            if (i + 1 >= arguments_.size()) {
                SetError("falta el valor de " + name);
                arguments_.erase(arguments_.begin() + static_cast<long>(i));
                return std::nullopt;
            }
            value = arguments_[i + 1];
            arguments_.erase(arguments_.begin() + static_cast<long>(i),
                             arguments_.begin() + static_cast<long>(i) + 2);
        } else if (argument.rfind(name + "=", 0) == 0) {
            value = argument.substr(name.size() + 1);
            arguments_.erase(arguments_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    return value;
}

bool CliArguments::TakeFlag(const std::string& name) {
    bool found = false;
    for (size_t i = 0; i < arguments_.size();) {
        if (arguments_[i] == name) {
            found = true;
            arguments_.erase(arguments_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    return found;
}

// Leftovers starting with '-' are reported as unknown options, yet the scan goes on and still
// returns the other positionals. "-" and "-5" count as values.
std::vector<std::string> CliArguments::TakePositionals() {
    std::vector<std::string> positionals;
    for (const std::string& argument : arguments_) {
        // A lone "-" or a negative number is a value, not an option.
        const bool looksLikeOption = argument.size() > 1 && argument[0] == '-' &&
                                     !(argument[1] >= '0' && argument[1] <= '9');
        if (looksLikeOption) {
            SetError("opción desconocida: " + argument);
        } else {
            positionals.push_back(argument);
        }
    }
    arguments_.clear();
    return positionals;
}

void CliArguments::SetError(std::string message) {
    if (error_.empty()) {
        error_ = std::move(message);
    }
}
