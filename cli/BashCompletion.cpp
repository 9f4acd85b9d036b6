/*
 * Builds the bash completion script for tasvel-cli as one string from the command declarations.
 * The script has a fixed opening, then the command names offered on the first word. Next comes a
 * case on "command:previous word" that completes option values, then each command's option list,
 * offered when the current word starts with a dash. Last is a case that completes each command's
 * arguments. Cases merges patterns that share the same completing lines, so each distinct body is
 * written only once.
 */
#include "cli/BashCompletion.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

constexpr std::string_view kStart =
    R"(# bash completion for tasvel-cli: its commands, each command's options and their values.
# Made from the commands' declarations by "tasvel-cli --bash-completion"; the tests compare the
# two.

_tasvel_cli() {
    local cur prev words cword
    _init_completion || return

)";

std::string Joined(const std::vector<std::string>& words, std::string_view separator) {
    std::string joined;
    for (const std::string& word : words) {
        // The separator goes only between words: {"a","b"} with " " gives "a b".
        joined += (joined.empty() ? "" : std::string(separator)) + word;
    }
    return joined;
}

// The lines that complete a value, ending the function.
std::string Completing(const ValueCompletion& completion) {
    // Free text yields an empty string, so its case body only returns and the shell offers
    // nothing.
    switch (completion.kind) {
    case ValueCompletion::Kind::Words:
        return "COMPREPLY=($(compgen -W \"" + Joined(completion.words, " ") + "\" -- \"$cur\"))\n";
    case ValueCompletion::Kind::Files:
        return "_filedir " + completion.extension + "\n";
    case ValueCompletion::Kind::Folders:
        return "_filedir -d\n";
    case ValueCompletion::Kind::Text:
        break;
    }
    return {};
}

// What the shell offers for an option's value: its words, or what its declaration names.
ValueCompletion ValueOf(const CommandOption& option) {
    // An option's own fixed words take precedence over the completion its declaration names.
    if (option.words.empty()) {
        return option.completion;
    }
    std::vector<std::string> words;
    for (const OptionWord& word : option.words) {
        words.push_back(word.word);
    }
    return ValueCompletion::Words(std::move(words));
}

// Entries of a case statement: the lines that complete, with the patterns completed by them
// in the order first met.
class Cases {
  public:
    void Add(const std::string& lines, const std::string& pattern) {
        // This is a linear search on the lines. Lines not seen before get a new entry at the end,
        // so cases stay in the order they were first met.
        auto found = std::find_if(cases_.begin(), cases_.end(),
                                  [&lines](const auto& entry) { return entry.first == lines; });
        if (found == cases_.end()) {
            cases_.push_back({lines, {}});
            found = cases_.end() - 1;
        }
        found->second.push_back(pattern);
    }

    // `subject` is what the patterns are matched against; each case ends the function.
    std::string Statement(const std::string& subject) const {
        std::string text = "    case " + subject + " in\n";
        for (const auto& [lines, patterns] : cases_) {
            text += "        " + Joined(patterns, " | ") + ")\n";
            // An empty body (a free-text value) still writes the return, which stops the function
            // from offering options.
            if (!lines.empty()) {
                text += "            " + lines;
            }
            text += "            return\n            ;;\n";
        }
        return text + "    esac\n";
    }

  private:
    std::vector<std::pair<std::string, std::vector<std::string>>> cases_;
};

// How the value after each option is completed, matched as "command:--option"; an option
// completed alike in every command that has it is matched as "*:--option". A value of free
// text completes nothing, and no option either.
std::string ValueCases(const CommandList& commands) {
    // For each "--name", the distinct completion texts it gets across all commands.
    std::map<std::string, std::set<std::string>> completions; // by option
    for (const CommandDeclaration& command : commands) {
        for (const CommandOption& option : command.options) {
            if (option.TakesValue()) {
                completions["--" + option.Name()].insert(Completing(ValueOf(option)));
            }
        }
    }
    Cases cases;
    std::set<std::string> matchedInEveryCommand;
    for (const CommandDeclaration& command : commands) {
        for (const CommandOption& option : command.options) {
            const std::string name = "--" + option.Name();
            if (!option.TakesValue()) {
                continue;
            }
            // If --to completed folders in one command and words in another, each command gets its
            // own "command:--to" pattern. If every command completes it alike, one "*:--to" is
            // added, just once, because insert reports whether the name was new.
            if (completions[name].size() > 1) {
                cases.Add(Completing(ValueOf(option)), command.name + ":" + name);
            } else if (matchedInEveryCommand.insert(name).second) {
                cases.Add(Completing(ValueOf(option)), "*:" + name);
            }
        }
    }
    // $prev is the word before the cursor, so a case matches while the cursor is on that option's
    // value.
    return cases.Statement("$command:$prev");
}

std::string OptionLists(const CommandList& commands) {
    // An unknown command falls to "*) return", so nothing is offered for it.
    std::string text = "    local options\n    case $command in\n";
    for (const CommandDeclaration& command : commands) {
        std::vector<std::string> names;
        for (const CommandOption& option : command.options) {
            names.push_back("--" + option.Name());
        }
        // The list includes options that take no value.
        text += "        " + command.name + ") options=\"" + Joined(names, " ") + "\" ;;\n";
    }
    return text + "        *) return ;;\n    esac\n";
}

// The files the commands' arguments name.
std::string ArgumentCases(const CommandList& commands) {
    Cases cases;
    for (const CommandDeclaration& command : commands) {
        // Commands whose arguments are free text get no case; they reach esac and nothing is
        // offered.
        const std::string lines = Completing(command.arguments.completion);
        if (!lines.empty()) {
            cases.Add(lines, command.name);
        }
    }
    return cases.Statement("$command");
}

} // namespace

std::string BashCompletionScript(const CommandList& commands) {
    std::vector<std::string> names;
    for (const CommandDeclaration& command : commands) {
        names.push_back(command.name);
    }
    std::string script(kStart);
    script += "    local commands=\"" + Joined(names, " ") + "\"\n\n";
    script += "    if [[ $cword -eq 1 ]]; then\n"
              "        COMPREPLY=($(compgen -W \"$commands --help --version\" -- \"$cur\"))\n"
              "        return\n"
              "    fi\n\n"
              "    local command=${words[1]}\n";
    script += ValueCases(commands) + "\n";
    script += OptionLists(commands);
    script += "    if [[ $cur == -* ]]; then\n"
              "        COMPREPLY=($(compgen -W \"$options --help\" -- \"$cur\"))\n"
              "        return\n"
              "    fi\n";
    script += ArgumentCases(commands);
    // The closing brace ends the function, and the complete line binds it to tasvel-cli.
    script += "} &&\n    complete -F _tasvel_cli tasvel-cli\n";
    return script;
}
