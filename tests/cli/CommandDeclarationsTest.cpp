// The commands' declarations and what is made of them: the reading of a command line, the help
// text, and the bash completion and manual page that must agree with them.
#include "cli/CommandHelp.h"
#include "cli/CommandInput.h"
#include "cli/Commands.h"
#include "tests/cli/CliTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <map>

namespace {

// A command of the tests' own, with options of every kind.
CommandDeclaration Probe() {
    // Every kind of option appears once: a checked value (--db), a required one (--count), one
    // limited to listed words (--format), one whose help must wrap (--copies-folder), a flag
    // (--print) and one marked as the alternative to the one before (--pdf); one or two IDs are
    // accepted.
    return {
        .name = "probe",
        .summary = "prueba",
        .description = {"Prueba la lectura de una línea de órdenes, con un párrafo lo bastante "
                        "largo para ocupar más de una línea de la ayuda."},
        .options = {{.option = QCommandLineOption("db", "el registro", "RUTA"),
                     .check = [](const std::string& value) -> std::optional<std::string> {
                         // Only an empty value fails the check, which is how --db= yields its own
                         // message instead of a parse error.
                         if (value.empty()) {
                             return "--db vacío";
                         }
                         return std::nullopt;
                     }},
                    {.option = QCommandLineOption("count", "cuántas veces", "N"), .required = true},
                    {.option = QCommandLineOption("format", "", "FORMATO"),
                     .words = {{"table", "en tabla"}, {"csv", "en CSV"}}},
                    {.option =
                         QCommandLineOption("copies-folder",
                                            "la carpeta de las copias, con una explicación que "
                                            "no cabe en una línea",
                                            "CARPETA")},
                    {.option = QCommandLineOption("print", "imprime")},
                    {.option = QCommandLineOption("pdf", "lo escribe en un PDF", "ARCHIVO"),
                     .orPrevious = true}},
        .arguments = {.syntax = "ID...", .least = 1, .most = 2, .missing = "falta algún ID"},
        .notes = {"Una nota al final."},
    };
}

// Every declared option is checked in both directions: it must be set exactly when the case lists
// it, with its value if it takes one. The leftover arguments are checked after the options.
TEST(CommandInputTest, ReadsTheArgumentsByTheDeclaration) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::map<std::string, std::string> values; // "print" with an empty value: the flag
        std::vector<std::string> rest;
    };
    // A dash followed by a digit is read as an argument here ("-5", "-1x"), while a dash followed
    // by letters is an option, known or not.
    const Case cases[] = {
        {"options anywhere, the last one given counts",
         {"1", "--count", "3", "--db=a.nxd", "2", "--count=4", "--print"},
         {{"count", "4"}, {"db", "a.nxd"}, {"print", ""}},
         {"1", "2"}},
        {"negative numbers are values",
         {"-5", "--count", "-2", "-1x"},
         {{"count", "-2"}},
         {"-5", "-1x"}},
        {"a lone dash is an argument", {"-", "--format=csv"}, {{"format", "csv"}}, {"-"}},
        {"after -- nothing is an option",
         {"--count", "1", "--", "--db", "-h"},
         {{"count", "1"}},
         {"--db", "-h"}},
        {"bytes that are no UTF-8 are kept as given",
         {"\xff\xfe", "--db=\xc3", "--count", "\xe9\x41"},
         {{"db", "\xc3"}, {"count", "\xe9\x41"}},
         {"\xff\xfe"}},
        {"an option's value may look like an option",
         {"--count", "--help", "1"},
         {{"count", "--help"}},
         {"1"}},
    };
    const CommandDeclaration probe = Probe();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandInput input(probe, c.arguments);
        EXPECT_FALSE(input.AsksForHelp());
        // gtest builds the message only on failure, so *input.Error() is read only when an error
        // exists.
        ASSERT_FALSE(input.Error()) << *input.Error();
        for (const CommandOption& option : probe.options) {
            const auto expected = c.values.find(option.Name());
            EXPECT_EQ(input.IsSet(option.Name()), expected != c.values.end()) << option.Name();
            if (option.TakesValue() && expected != c.values.end()) {
                EXPECT_EQ(input.Value(option.Name()), expected->second);
            }
        }
        EXPECT_EQ(input.Arguments(), c.rest);
    }
}

// The cases cover unknown long and short options, a value given to a flag or to --help, a missing
// or empty value, and too few or too many IDs.
TEST(CommandInputTest, SaysInSpanishWhatIsWrongOrAnswersHelp) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> error; // none: help is asked for
    };
    // Here "-hx" is one unknown word rather than -h, and in the first test "--help" after --count
    // is that option's value, so help needs a word of its own.
    const Case cases[] = {
        {{"1", "--colour=red"}, "opción desconocida: --colour=red"},
        {{"1", "-xy"}, "opción desconocida: -xy"},
        {{"-colour", "1"}, "opción desconocida: -colour"},
        {{"1", "-hx"}, "opción desconocida: -hx"},
        {{"1", "--print=yes"}, "opción desconocida: --print=yes"},
        {{"1", "--help=yes"}, "opción desconocida: --help=yes"},
        {{"1", "--count"}, "falta el valor de --count"},
        {{"1", "--db="}, "--db vacío"},
        {{"--count", "2"}, "falta algún ID"},
        {{"1", "2", "-3"}, "argumento de más: -3"},
        // Help whatever else is wrong, but not from inside a word.
        {{"--colour", "--help"}, std::nullopt},
        {{"1", "2", "3", "-h"}, std::nullopt},
    };
    const CommandDeclaration probe = Probe();
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments) {
            shown += " " + argument;
        }
        SCOPED_TRACE(shown);
        const CommandInput input(probe, c.arguments);
        // Help must be asked for exactly in the cases without a message; for those, Error is not
        // checked.
        EXPECT_EQ(input.AsksForHelp(), !c.error);
        if (c.error) {
            EXPECT_EQ(input.Error(), c.error);
        }
    }
}

// The usage wraps before 80 columns and continues under its first option, past "Uso: tasvel-cli
// probe ". The required --count has no brackets, and --pdf shares a bracket with --print. Option
// names fill an 18-column field, so "--copies-folder CARPETA" overflows it and its text moves to
// the next line.
TEST(CommandHelpTest, LaysTheDeclarationOutInEightyColumns) {
    EXPECT_EQ(CommandHelp(Probe()),
              "Uso: tasvel-cli probe [--db RUTA] --count N [--format table|csv]\n"
              "                      [--copies-folder CARPETA] [--print | --pdf ARCHIVO] ID...\n"
              "\n"
              "Prueba la lectura de una línea de órdenes, con un párrafo lo bastante largo para\n"
              "ocupar más de una línea de la ayuda.\n"
              "\n"
              "  --db RUTA       el registro\n"
              "  --count N       cuántas veces\n"
              "  --format table  en tabla\n"
              "  --format csv    en CSV\n"
              "  --copies-folder CARPETA\n"
              "                  la carpeta de las copias, con una explicación que no cabe en\n"
              "                  una línea\n"
              "  --print         imprime\n"
              "  --pdf ARCHIVO   lo escribe en un PDF\n"
              "  Una nota al final.\n");
}

// An unopened file fails the calling test through EXPECT_TRUE and gives empty contents, so the
// comparison that uses it fails as well.
QByteArray FileContents(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The file installed as the completion is the one tasvel-cli makes from its declarations; after
// changing a command, write it again with
// "tasvel-cli --bash-completion > dist/tasvel-cli.bash-completion".
TEST_F(CliTest, TheInstalledCompletionIsTheOneTheDeclarationsMake) {
    const CliResult made = Run({"--bash-completion"});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    // Comparing outBytes, not the decoded text, makes a difference in encoding or line ends fail
    // too.
    EXPECT_EQ(made.outBytes, FileContents(QStringLiteral(TASVEL_BASH_COMPLETION)));
}

// What bash offers after each command line, with bash-completion's own helpers standing in
// for the real ones: _filedir answers with what it was asked for.
TEST(BashCompletionTest, OffersTheCommandsOptionsAndValues) {
    const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
    if (bash.isEmpty()) {
        GTEST_SKIP() << "no bash";
    }
    // '' stands for an empty word, the one being completed after a space. "files:" plus arguments
    // is the stub's echo, so "files:nxd" means _filedir was asked for .nxd files and "files:-d"
    // for folders.
    const struct {
        QString line; // the words before the cursor, the last one being completed
        QString offered;
    } cases[] = {
        {"tasvel-cli ''", "quote save list totals delete receipt listing backup backups restore "
                          "copy --help --version"},
        {"tasvel-cli li", "list listing"},
        {"tasvel-cli list --", "--db --from --to --name --format --help"},
        {"tasvel-cli copy -", "--append --help"},
        {"tasvel-cli list --format ''", "table csv"},
        {"tasvel-cli totals --by q", "quarter"},
        {"tasvel-cli save --rates v", "vigentes"},
        {"tasvel-cli quote --persons 2 --category 1", "1 10 11 12 13 14 15 16 17 18"},
        {"tasvel-cli backup --to ''", "files:-d"},
        {"tasvel-cli listing --to ''", ""},
        {"tasvel-cli save --name ''", ""},
        {"tasvel-cli delete --db ''", "files:nxd"},
        {"tasvel-cli receipt 1 --pdf ''", "files:pdf"},
        {"tasvel-cli restore ''", "files:nxd"},
        {"tasvel-cli copy a.nxd ''", "files:nxd"},
        {"tasvel-cli list ''", ""},
    };
    // The stubs set words, cword, cur and prev from COMP_WORDS, so bash-completion need not be
    // installed. The script then sources the file in $1, takes the other arguments as the words
    // with the cursor on the last, and prints _tasvel_cli's offer on one line.
    const QString stubs = QStringLiteral(
        "_init_completion() { words=(\"${COMP_WORDS[@]}\"); cword=$COMP_CWORD; "
        "cur=${words[cword]}; prev=${words[cword-1]}; }\n"
        "_filedir() { COMPREPLY=(\"files:$*\"); }\n"
        "source \"$1\"\n"
        "COMP_WORDS=(\"${@:2}\"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=()\n"
        "_tasvel_cli\n"
        "echo \"${COMPREPLY[*]}\"\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        QStringList words = c.line.split(u' ');
        // The empty string becomes a real empty argument, as a trailing space before the cursor
        // gives in a shell.
        words.replaceInStrings(QStringLiteral("''"), QString());
        QProcess process;
        // After bash -c and the script, "bash" becomes $0, so the completion file is $1 and the
        // words start at $2.
        process.start(bash, QStringList{QStringLiteral("-c"), stubs, QStringLiteral("bash"),
                                        QStringLiteral(TASVEL_BASH_COMPLETION)} +
                                words);
        ASSERT_TRUE(process.waitForFinished(30000));
        // Anything on stderr, such as a bash error from the script, fails the case even if the
        // offer is right.
        EXPECT_EQ(process.readAllStandardError(), "");
        EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), c.offered);
    }
}

// The lines of the manual page in the blocks that start with a line starting with `from`, each
// up to the next line starting with `to`.
QStringList ManualLines(const QStringList& page, const QString& from, const QString& to) {
    QStringList lines;
    bool in = false;
    for (const QString& line : page) {
        // A line starting with `from` is tested first, so it opens a block even when it also
        // starts with `to`. The line is added after the switch, so the opening line is kept and
        // the closing one is not.
        if (line.startsWith(from)) {
            in = true;
        } else if (line.startsWith(to)) {
            in = false;
        }
        if (in) {
            lines << line;
        }
    }
    return lines;
}

// Each command has its lines in the synopsis, with all its options, and each option is
// explained.
TEST(ManualPageTest, ShowsEveryCommandWithItsOptions) {
    const QStringList page =
        QString::fromUtf8(FileContents(QStringLiteral(TASVEL_CLI_MANUAL))).split(u'\n');
    const QString options = ManualLines(page, ".SH OPCIONES", ".SH ").join(u'\n');
    for (const CommandDeclaration& command : Commands(nullptr)) {
        SCOPED_TRACE(command.name);
        // The space after the name keeps list from also taking the lines of listing.
        const QString synopsis =
            ManualLines(page, ".B tasvel\\-cli " + QString::fromStdString(command.name) + " ",
                        ".B tasvel\\-cli ")
                .join(u'\n');
        EXPECT_FALSE(synopsis.isEmpty());
        for (const CommandOption& option : command.options) {
            // The page writes hyphens as troff's \-, so the name is searched for in that form.
            const QString name = "\\-\\-" + QString::fromStdString(option.Name());
            // The synopsis is the command's own block, while the OPCIONES section is shared, so
            // one entry there serves every command with that option.
            EXPECT_TRUE(synopsis.contains(name)) << option.Name();
            EXPECT_TRUE(options.contains(name)) << option.Name();
        }
    }
}

} // namespace
