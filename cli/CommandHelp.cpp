/*
 * Builds the help texts from command declarations. One command's help has usage lines, description
 * paragraphs, an aligned option list and notes; the program's help lists every command with its
 * summary. All wrapping goes through LineFiller. It appends unbreakable pieces to a string and
 * keeps the current column, counted in UTF-8 characters. When a piece would pass 80 columns, it
 * breaks to an indented new line. Usage lines come from the declared forms, or from all options
 * when there are none. Option descriptions share one column, set by the widest short head.
 */
#include "cli/CommandHelp.h"

#include <algorithm>
#include <string_view>

namespace {

// LineFiller breaks before this width, but a single piece wider than it is still written whole on
// a line of its own.
constexpr std::size_t kWidth = 80;
// Option heads longer than this put their description on the next line.
constexpr std::size_t kLongestHeadBeside = 16;

// ProgramHelp appends these after the command list, each after a blank line and wrapped with no
// indent.
const std::vector<std::string> kProgramNotes{
    "--db, en las órdenes que lo tienen, toma la ruta de un archivo o la conexión de un servidor "
    "PostgreSQL (\"service=recepcion\", \"host=... dbname=...\" o \"postgresql://...\").",
    "\"tasvel-cli ORDEN --help\" explica cada orden; \"tasvel-cli --version\" da la versión.",
};

// The columns a UTF-8 text takes on a terminal: one a character.
std::size_t Columns(std::string_view text) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so each encoded character
    // counts once: "ó" is two bytes but one column. Wide and combining characters get no special
    // treatment.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }));
}

// LineFiller's constructor counts the starting column from this. OptionList gives it a start that
// already holds a newline, and only the part after that newline counts.
std::string_view LastLine(std::string_view text) {
    const std::size_t newline = text.rfind('\n');
    return newline == std::string_view::npos ? text : text.substr(newline + 1);
}

// Lays out pieces that are not to be broken on lines of at most kWidth columns, one space
// apart; a piece that does not fit starts a new line, indented.
class LineFiller {
  public:
    // `start` is written first; `atLineStart` when no space is to follow it.
    LineFiller(std::string start, std::size_t indent, bool atLineStart)
        : text_(std::move(start)), column_(Columns(LastLine(text_))), indent_(indent),
          atLineStart_(atLineStart) {}

    // A space separates the piece from what came before unless the line has just begun. When the
    // space plus the piece would pass kWidth, the line breaks first. Example: at column 75, a
    // 5-column piece needs 75+1+5=81 > 80, so it moves to a new line at indent_.
    void Add(std::string_view piece) {
        const std::size_t width = Columns(piece);
        // The atLineStart_ test means a piece at the start of a line is never moved. Without it,
        // an over-wide piece would leave an empty line behind it.
        if (!atLineStart_ && column_ + 1 + width > kWidth) {
            text_.append(1, '\n').append(indent_, ' ');
            column_ = indent_;
            atLineStart_ = true;
        }
        if (!atLineStart_) {
            text_ += ' ';
            ++column_;
        }
        text_ += piece;
        column_ += width;
        atLineStart_ = false;
    }

    // Splits only at single spaces. A run of spaces yields empty pieces, which are skipped, so the
    // text's own spacing is not kept. Newlines and tabs are not split points and stay inside a
    // word.
    void AddWords(std::string_view text) {
        std::size_t start = 0;
        while (start < text.size()) {
            // find gives npos when no space is left, and min turns that into the text's size. The
            // last word then ends at the text's end, and start moves past it, which ends the loop.
            const std::size_t end = std::min(text.find(' ', start), text.size());
            if (end > start) {
                Add(text.substr(start, end - start));
            }
            start = end + 1;
        }
    }

    // Each result ends in exactly one newline, so callers can join results as whole lines.
    std::string Lines() const { return text_ + "\n"; }

  private:
    // Everything laid out so far, including the start text given to the constructor.
    std::string text_;
    // Columns used on the last line of text_, compared against kWidth before each piece.
    std::size_t column_;
    // Spaces written after each automatic line break.
    std::size_t indent_;
    // True when the next piece must not be preceded by a space.
    bool atLineStart_;
};

// Every line is indented by indent spaces, the first one included. Starting with atLineStart set
// puts the first word right after the indent with no extra space.
std::string Paragraph(std::string_view text, std::size_t indent) {
    LineFiller filler(std::string(indent, ' '), indent, true);
    filler.AddWords(text);
    return filler.Lines();
}

// An option as a usage line shows it: "--db RUTA", "--format table|csv", "--print".
std::string UsageText(const CommandOption& option) {
    std::string text = std::string("--").append(option.Name());
    if (!option.words.empty()) {
        text += ' ';
        // The first word is recognised by its address, so only the later words get a "|" in front.
        // The words are joined with no spaces, as in "table|csv".
        for (const OptionWord& word : option.words) {
            text += (&word == &option.words.front() ? "" : "|") + word.word;
        }
    } else if (option.TakesValue()) {
        // Without words, an option that takes a value shows its value name after a space; a flag
        // shows only "--name".
        text.append(1, ' ').append(option.option.valueName().toStdString());
    }
    return text;
}

// The pieces of a usage line for these options: optional ones in brackets, an option shown as
// the alternative of the one before it in the same brackets.
std::vector<std::string> UsagePieces(const std::vector<const CommandOption*>& options) {
    // pieces and required stay parallel: each new piece pushes one required entry, and an
    // alternative pushes none. Index i of both therefore names the same group, and a group's
    // brackets depend only on its first option.
    std::vector<std::string> pieces;
    std::vector<bool> required;
    for (const CommandOption* option : options) {
        // An orPrevious option with nothing before it becomes a piece of its own. Example: an
        // optional --a followed by --b with orPrevious gives the single piece "[--a | --b]".
        if (option->orPrevious && !pieces.empty()) {
            pieces.back() += " | " + UsageText(*option);
        } else {
            pieces.push_back(UsageText(*option));
            required.push_back(option->required);
        }
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!required[i]) {
            pieces[i] = "[" + pieces[i] + "]";
        }
    }
    return pieces;
}

// Writes one usage line per form. With no declared forms, a single form lists every option in
// declaration order, followed by the command's argument syntax. The first line starts "Uso:
// tasvel-cli NAME". Later lines start with five spaces so that "tasvel-cli" lines up under the
// first.
std::string UsageLines(const CommandDeclaration& command) {
    std::vector<UsageForm> forms = command.forms;
    if (forms.empty()) {
        UsageForm every;
        for (const CommandOption& option : command.options) {
            every.options.push_back(option.Name());
        }
        forms.push_back(every);
    }
    std::string lines;
    for (const UsageForm& form : forms) {
        const std::string start =
            (lines.empty() ? "Uso: tasvel-cli " : "     tasvel-cli ") + command.name;
        // Wrapped pieces are indented to one column past the command name, so they align with the
        // first piece after it. false makes a space follow the name.
        LineFiller filler(start, Columns(start) + 1, false);
        if (!form.lead.empty()) {
            // A form's lead, such as quote's "--batch", comes before every option piece and is
            // never bracketed.
            filler.Add(form.lead);
        }
        std::vector<const CommandOption*> options;
        for (const std::string& name : form.options) {
            options.push_back(command.FindOption(name));
        }
        for (const std::string& piece : UsagePieces(options)) {
            filler.Add(piece);
        }
        // A form's tail replaces the command's argument syntax. Quote's batch form shows "<
        // estancias.csv" where the other form shows "LLEGADA SALIDA".
        const std::string& tail = form.tail.empty() ? command.arguments.syntax : form.tail;
        if (!tail.empty()) {
            filler.Add(tail);
        }
        lines += filler.Lines();
    }
    return lines;
}

// One line of the options' list: "--db RUTA" or "--format csv", and what it does.
struct OptionEntry {
    std::string head;
    std::string text;
};

// Gives one entry per option. The exception is an option where at least one word has a meaning: it
// gets one entry per word, "--name word", with that word's meaning as the text. A word without a
// meaning then gets an empty text. Options whose words all lack meanings get a single entry with
// the value name and description.
std::vector<OptionEntry> OptionEntries(const CommandDeclaration& command) {
    std::vector<OptionEntry> entries;
    for (const CommandOption& option : command.options) {
        const bool wordsExplained =
            std::any_of(option.words.begin(), option.words.end(),
                        [](const OptionWord& word) { return !word.meaning.empty(); });
        if (wordsExplained) {
            for (const OptionWord& word : option.words) {
                entries.push_back(
                    {std::string("--").append(option.Name()).append(1, ' ').append(word.word),
                     word.meaning});
            }
            continue;
        }
        std::string head = std::string("--").append(option.Name());
        if (option.TakesValue()) {
            head.append(1, ' ').append(option.option.valueName().toStdString());
        }
        entries.push_back({head, option.option.description().toStdString()});
    }
    return entries;
}

// The description column is two spaces, then the widest head that is not over kLongestHeadBeside,
// then two spaces. Example: a widest short head of 11 columns gives column 15. A 9-column head, 11
// columns with its indent, gets 4 spaces of padding. A 20-column head gets its text on the next
// line, at column 15.
std::string OptionList(const std::vector<OptionEntry>& entries) {
    std::size_t widest = 0;
    for (const OptionEntry& entry : entries) {
        const std::size_t width = Columns(entry.head);
        if (width <= kLongestHeadBeside) {
            widest = std::max(widest, width);
        }
    }
    const std::size_t column = 2 + widest + 2;
    std::string list;
    for (const OptionEntry& entry : entries) {
        std::string start = std::string(2, ' ').append(entry.head);
        const std::size_t width = Columns(start);
        // Every head counted in widest passes this test with at least two spaces to spare. Longer
        // heads fail it and break the line.
        if (width + 2 <= column) {
            start.append(column - width, ' ');
        } else {
            start.append(1, '\n').append(column, ' ');
        }
        // true because the padding already separates the head from the text. After a break,
        // LastLine makes the filler count only the indent line.
        LineFiller filler(start, column, true);
        filler.AddWords(entry.text);
        list += filler.Lines();
    }
    return list;
}

} // namespace

// The order is: usage lines and a blank line, then each description paragraph followed by a blank
// line, then the option list. The notes come last, indented two spaces, with no blank lines
// between them.
std::string CommandHelp(const CommandDeclaration& command) {
    std::string help = UsageLines(command) + "\n";
    for (const std::string& paragraph : command.description) {
        help += Paragraph(paragraph, 0) + "\n";
    }
    help += OptionList(OptionEntries(command));
    for (const std::string& note : command.notes) {
        help += Paragraph(note, 2);
    }
    return help;
}

// Names are padded to three columns past the widest name plus the two-space indent, so every
// summary starts and wraps at the same column. Example: a widest name of 7 columns gives column
// 12, so "  copy" (6 columns) gets 6 spaces of padding.
std::string ProgramHelp(const CommandList& commands) {
    std::size_t widest = 0;
    for (const CommandDeclaration& command : commands) {
        widest = std::max(widest, Columns(command.name));
    }
    const std::size_t column = 2 + widest + 3;
    std::string help = "Uso: tasvel-cli ORDEN [opciones]\n\nÓrdenes:\n";
    for (const CommandDeclaration& command : commands) {
        std::string start = std::string(2, ' ').append(command.name);
        // widest covers every name, so the padding is at least 3 and the subtraction cannot wrap
        // around.
        start.append(column - Columns(start), ' ');
        LineFiller filler(start, column, true);
        filler.AddWords(command.summary);
        help += filler.Lines();
    }
    for (const std::string& note : kProgramNotes) {
        help.append(1, '\n').append(Paragraph(note, 0));
    }
    return help;
}
