#pragma once

#include "cli/CommandDeclaration.h"

#include <QString>

#include <any>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// A command's arguments read by its declaration. Options are written "--name value" or
// "--name=value", anywhere among the arguments, the last one given counting; "--" ends them.
// A lone "-" or a negative number ("-5") is a value, not an option. Values are kept as the bytes
// given, so a text that is no UTF-8 can be refused by its option's check.
class CommandInput {
  public:
    CommandInput(const CommandDeclaration& command, const std::vector<std::string>& arguments);

    const CommandDeclaration& Command() const { return command_; }

    // --help or -h was given: the command does nothing but explain itself.
    bool AsksForHelp() const { return help_; }
    // What is wrong with the arguments, in Spanish, the first thing found: an unknown option,
    // an option without its value, a value its option refuses, too few or too many arguments.
    const std::optional<std::string>& Error() const { return error_; }

    bool IsSet(std::string_view option) const;
    // The value of an option, as given; none when it was not given.
    std::optional<std::string> Value(std::string_view option) const;
    // The value of an option taken as UTF-8 text; empty when it was not given. The option's
    // check refuses a value that is no UTF-8.
    QString Text(std::string_view option) const;
    // The value of an option as its reader read it; null when it was not given or has no
    // reader of that type.
    template <typename T> const T* Read(std::string_view option) const {
        const auto found = read_.find(option);
        return found == read_.end() ? nullptr : std::any_cast<T>(&found->second);
    }
    // What remains once the options are taken out, in order.
    const std::vector<std::string>& Arguments() const { return arguments_; }

    // Prints "tasvel-cli COMMAND: message", a blank line and the command's usage to stderr;
    // the status of a malformed command line.
    int UsageError(const std::string& message) const;
    // Prints "tasvel-cli COMMAND: message" to stderr; the failure status.
    int Failure(const QString& message) const;

  private:
    void Parse(const std::vector<std::string>& arguments);
    void Check();

    const CommandDeclaration& command_;
    bool help_ = false;
    std::optional<std::string> error_;
    std::map<std::string, std::string, std::less<>> values_;
    std::map<std::string, std::any, std::less<>> read_;
    std::set<std::string, std::less<>> flags_;
    std::vector<std::string> arguments_;
};
