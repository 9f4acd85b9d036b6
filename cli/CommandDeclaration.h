#pragma once

#include <QCommandLineOption>

#include <any>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

class CommandInput;

// Runs a command on its checked input; the exit status.
using CommandFunction = int (*)(const CommandInput& input);

// The refusal of a value given on the command line ("fecha no válida en --from: ..."), or none
// when the value is taken.
using ValueCheck = std::function<std::optional<std::string>(const std::string& value)>;

// A value read once into what its command uses, or the refusal of it.
struct ReadValue {
    std::any value{};
    std::optional<std::string> refusal{};
};
// Reads an option's value for its command; the command takes what was read from its input
// instead of reading the value again.
using ValueReader = std::function<ReadValue(const std::string& value)>;

// What the shell offers for a value: nothing (free text), words, files with an extension, or
// folders. An option that takes only certain words offers those.
struct ValueCompletion {
    enum class Kind { Text, Words, Files, Folders };
    Kind kind = Kind::Text;
    std::vector<std::string> words{}; // Words
    std::string extension{};          // Files

    static ValueCompletion Words(std::vector<std::string> words) {
        return {Kind::Words, std::move(words), {}};
    }
    static ValueCompletion Files(std::string extension) {
        return {Kind::Files, {}, std::move(extension)};
    }
    static ValueCompletion Folders() { return {Kind::Folders, {}, {}}; }
};

// A word an option takes, and what it means; a word without meaning is explained by the
// option's own description.
struct OptionWord {
    std::string word{};
    std::string meaning{};
};

// One option of a command: its names, description and value name (a flag has none), with what
// the help, the parser and the shell's completion need besides.
struct CommandOption {
    QCommandLineOption option;
    // The only words the option takes, when it takes words; its check refuses others.
    std::vector<OptionWord> words{};
    ValueCheck check{}; // none: every value is taken
    ValueReader read{}; // none: the command takes the value as given
    ValueCompletion completion{};
    bool required = false;   // shown without brackets in the usage line
    bool orPrevious = false; // shown as the alternative of the option before it
    bool prints = false;     // given, the command runs in the printing program

    std::string Name() const { return option.names().constFirst().toStdString(); }
    bool TakesValue() const { return !option.valueName().isEmpty(); }
};

// The arguments left when the options are taken out: how many there may be, and what is said
// when there are too few or too many.
struct CommandArguments {
    static constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();

    std::string syntax{}; // in the usage line: "ID...", "ORIGEN DESTINO"
    std::size_t least = 0;
    std::size_t most = 0;  // kAny: no limit
    std::string missing{}; // fewer than `least`
    // Put before the first argument beyond `most`.
    std::string extra = "argumento de más: ";
    ValueCheck check{}; // on each argument
    ValueCompletion completion{};
};

// One usage line of a command: the options it shows, by name, between a fixed lead and tail.
struct UsageForm {
    std::string lead{}; // "--batch"
    std::vector<std::string> options{};
    std::string tail{}; // "< estancias.csv"; empty: the arguments' syntax
};

// Everything tasvel-cli knows of a command: its name, what its help says, its options and
// arguments, and the function that runs it.
struct CommandDeclaration {
    std::string name{};
    std::string summary{};                  // its line in the program's usage
    std::vector<std::string> description{}; // paragraphs
    std::vector<CommandOption> options{};
    CommandArguments arguments{};
    std::vector<UsageForm> forms{};   // none: one line with every option and the arguments
    std::vector<std::string> notes{}; // paragraphs after the options
    // Null where this program does not print: the printing program runs the command.
    CommandFunction run = nullptr;
    bool prints = false; // the command prints, whatever its options

    const CommandOption* FindOption(const std::string& optionName) const;
};

using CommandList = std::vector<CommandDeclaration>;

// The command named so in the list; null when there is none.
const CommandDeclaration* FindCommand(const CommandList& commands, const std::string& name);
