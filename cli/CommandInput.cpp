#include "cli/CommandInput.h"

#include "cli/CommandHelp.h"
#include "cli/Commands.h"

#include <QCommandLineParser>
#include <QStringList>

#include <algorithm>

namespace {

const QString kHelp = QStringLiteral("help");

bool IsUtf8(const std::string& bytes) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return QString::fromUtf8(view).toUtf8() == view;
}

// "-5", "-1x": a value written with a minus sign, which the parser would take for options.
bool IsNegativeNumber(const std::string& argument) {
    return argument.size() > 1 && argument[0] == '-' && argument[1] >= '0' && argument[1] <= '9';
}

// The arguments the parser must not read as they are: negative numbers, which it takes for
// options, and bytes that are no UTF-8, which a QString cannot keep. Each goes to the parser
// as a stand-in no command line can hold (it starts with U+0000) and comes back from it as
// given.
class StandIns {
  public:
    QString Hide(const std::string& argument) {
        if (IsNegativeNumber(argument)) {
            return StandIn(argument);
        }
        if (IsUtf8(argument)) {
            return QString::fromStdString(argument);
        }
        // "--name=<bytes>": the option is read, its value kept aside.
        const std::size_t equals = argument.find('=');
        if (argument.starts_with("--") && equals != std::string::npos &&
            IsUtf8(argument.substr(0, equals))) {
            return QString::fromStdString(argument.substr(0, equals + 1)) +
                   StandIn(argument.substr(equals + 1));
        }
        // An option whose name is no UTF-8 is unknown whatever it holds.
        return argument.starts_with('-') ? QString::fromUtf8(argument) : StandIn(argument);
    }

    std::string Restore(const QString& text) const {
        if (text.startsWith(QChar(0))) {
            return hidden_.at(text.sliced(1).toULongLong());
        }
        return text.toStdString();
    }

  private:
    QString StandIn(const std::string& argument) {
        hidden_.push_back(argument);
        return QChar(0) + QString::number(hidden_.size() - 1);
    }

    std::vector<std::string> hidden_;
};

// The arguments up to "--", after which nothing is an option.
QStringList OptionPart(const QStringList& arguments) {
    const qsizetype end = arguments.indexOf(QStringLiteral("--"));
    return end < 0 ? arguments : arguments.first(end);
}

// The argument that wrote the option the parser did not know: "--colour=red" for "colour",
// "-xy" for "x".
QString UnknownOptionArgument(const QStringList& arguments, const QString& name) {
    for (const QString& argument : OptionPart(arguments)) {
        if (argument.startsWith(QStringLiteral("--"))) {
            if (argument.sliced(2).section(u'=', 0, 0) == name) {
                return argument;
            }
        } else if (argument.startsWith(u'-') && name.size() == 1 &&
                   argument.sliced(1).contains(name)) {
            return argument;
        }
    }
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// Why the parser refused the arguments, as tasvel-cli says it.
std::string ParseError(const QCommandLineParser& parser, const QStringList& arguments,
                       const CommandDeclaration& command) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        return "opción desconocida: " +
               UnknownOptionArgument(arguments, unknown.constFirst()).toStdString();
    }
    // A flag given a value, "--batch=yes", is no option tasvel-cli knows.
    for (const QString& argument : OptionPart(arguments)) {
        const qsizetype equals = argument.indexOf(u'=');
        if (!argument.startsWith(QStringLiteral("--")) || equals < 0) {
            continue;
        }
        const QString name = argument.sliced(2, equals - 2);
        const CommandOption* option = command.FindOption(name.toStdString());
        if (name == kHelp || (option != nullptr && !option->TakesValue())) {
            return "opción desconocida: " + argument.toStdString();
        }
    }
    // Otherwise the last argument is an option whose value is missing.
    if (!arguments.isEmpty() && arguments.constLast().startsWith(u'-')) {
        return "falta el valor de " + arguments.constLast().toStdString();
    }
    return parser.errorText().toStdString();
}

} // namespace

CommandInput::CommandInput(const CommandDeclaration& command,
                           const std::vector<std::string>& arguments)
    : command_(command) {
    Parse(arguments);
    if (!help_ && !error_) {
        Check();
    }
}

void CommandInput::Parse(const std::vector<std::string>& arguments) {
    StandIns standIns;
    QStringList given;
    for (const std::string& argument : arguments) {
        given << standIns.Hide(argument);
    }
    QCommandLineParser parser;
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), kHelp}));
    for (const CommandOption& option : command_.options) {
        parser.addOption(option.option);
    }
    const bool parsed = parser.parse(QStringList{QStringLiteral("tasvel-cli")} + given);
    // Help is asked for by "--help" or "-h" standing alone, not inside "-hx" or as a value.
    const QStringList options = OptionPart(given);
    help_ = parser.isSet(kHelp) &&
            (options.contains(QStringLiteral("--help")) || options.contains(QStringLiteral("-h")));
    if (help_) {
        return;
    }
    if (!parsed) {
        error_ = ParseError(parser, given, command_);
        return;
    }
    for (const CommandOption& option : command_.options) {
        const QString name = option.option.names().constFirst();
        if (!parser.isSet(name)) {
            continue;
        }
        if (option.TakesValue()) {
            values_[name.toStdString()] = standIns.Restore(parser.value(name));
        } else {
            flags_.insert(name.toStdString());
        }
    }
    for (const QString& argument : parser.positionalArguments()) {
        arguments_.push_back(standIns.Restore(argument));
    }
}

void CommandInput::Check() {
    for (const CommandOption& option : command_.options) {
        const auto value = values_.find(option.Name());
        if (value == values_.end()) {
            continue;
        }
        if (option.check && (error_ = option.check(value->second))) {
            return;
        }
        if (option.read) {
            ReadValue read = option.read(value->second);
            if ((error_ = std::move(read.refusal))) {
                return;
            }
            read_[option.Name()] = std::move(read.value);
        }
    }
    const CommandArguments& expected = command_.arguments;
    if (arguments_.size() < expected.least) {
        error_ = expected.missing;
        return;
    }
    if (arguments_.size() > expected.most) {
        error_ = expected.extra + arguments_[expected.most];
        return;
    }
    if (expected.check) {
        for (const std::string& argument : arguments_) {
            if ((error_ = expected.check(argument))) {
                return;
            }
        }
    }
}

bool CommandInput::IsSet(std::string_view option) const {
    return flags_.contains(option) || values_.contains(option);
}

std::optional<std::string> CommandInput::Value(std::string_view option) const {
    const auto found = values_.find(option);
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

QString CommandInput::Text(std::string_view option) const {
    return QString::fromStdString(Value(option).value_or(std::string()));
}

int CommandInput::UsageError(const std::string& message) const {
    PrintText(stderr, "tasvel-cli " + command_.name + ": " + message + "\n\n");
    PrintText(stderr, CommandHelp(command_));
    return kExitUsage;
}

int CommandInput::Failure(const QString& message) const {
    PrintText(stderr, "tasvel-cli " + command_.name + ": " + message.toStdString() + "\n");
    return kExitFailed;
}
