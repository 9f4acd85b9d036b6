#pragma once

#include "cli/CommandDeclaration.h"

#include <string>
#include <vector>

// The options several commands share, each declared here once: its name, value, check and
// completion. Where commands mean something different by it, they say so in its description.

// How a command treats the register --db names.
enum class RegisterUse {
    MustExist,        // a missing register is refused
    CreatedIfMissing, // save
    Either,           // said by the command itself
};
CommandOption RegisterOption(RegisterUse use);

// Where --from and --to leave a range open: at the ends of the calendar, or where the
// summary's pickers open.
enum class OpenBounds { Calendar, SummaryPickers };
// --from, --to and --name: the stays chosen as "Filtrar" chooses them.
std::vector<CommandOption> SelectionOptions(OpenBounds bounds);

// --format table|csv, with what each form is for the command.
CommandOption FormatOption(std::string table, std::string csv);

// --category N, --persons P and --rates original|vigentes: a stay as the form takes it.
CommandOption CategoryOption();
CommandOption PersonsOption();
CommandOption RatesOption();

// --pdf FILE: the printout written into a PDF file instead.
CommandOption PdfOption(std::string description);

// A value taken as text: refused when it is no UTF-8.
ValueCheck TextCheck(const std::string& option);
