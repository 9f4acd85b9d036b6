/*
 * Builds the command-line options that several commands share as CommandOption values, each with a
 * QCommandLineOption and optionally value words with their meanings, a check and a completion. A
 * check returns nothing to accept a value and a Spanish message to refuse it. Checks are lambdas
 * that capture the option name by copy, so the message can still name the option after the builder
 * has returned. Dates, text and categories are checked by ReadCommandLineDate, ReadCommandLineText
 * and ReadCategory, and the register's value by RegisterOptionRefusal.
 */
#include "cli/CommonOptions.h"

#include "cli/CommandLineValues.h"
#include "cli/RegisterOpening.h"
#include "core/Categories.h"

namespace {

// A null valueName leaves the value name empty, which in Qt makes the option a flag that takes no
// value.
QCommandLineOption Option(const char* name, const std::string& description,
                          const char* valueName = nullptr) {
    return QCommandLineOption(QString::fromLatin1(name), QString::fromStdString(description),
                              valueName != nullptr ? QString::fromLatin1(valueName) : QString());
}

std::string RegisterDescription(RegisterUse use) {
    const std::string described = "el registro (por omisión datos.nxd en el directorio actual)";
    // MustExist and CreatedIfMissing add their clause; Either keeps the bare text and leaves the
    // rest to the command's own description.
    switch (use) {
    case RegisterUse::MustExist:
        return described + "; tiene que existir";
    case RegisterUse::CreatedIfMissing:
        return described + "; se crea si no existe";
    case RegisterUse::Either:
        break;
    }
    return described;
}

ValueCheck DateCheck(const std::string& option) {
    return [option](const std::string& value) -> std::optional<std::string> {
        // A value is accepted whenever ReadCommandLineDate reads it; otherwise, for --from with
        // "31-12-2020", the message is "fecha no válida en --from: 31-12-2020 (AAAA-MM-DD o
        // DD/MM/AAAA)".
        if (ReadCommandLineDate(value)) {
            return std::nullopt;
        }
        return "fecha no válida en --" + option + ": " + value + " (AAAA-MM-DD o DD/MM/AAAA)";
    };
}

} // namespace

ValueCheck TextCheck(const std::string& option) {
    return [option](const std::string& value) -> std::optional<std::string> {
        if (ReadCommandLineText(value)) {
            return std::nullopt;
        }
        return "--" + option + " no es texto UTF-8 válido";
    };
}

CommandOption RegisterOption(RegisterUse use) {
    return {.option = Option("db", RegisterDescription(use), "RUTA"),
            .check = RegisterOptionRefusal,
            .completion = ValueCompletion::Files("nxd")};
}

std::vector<CommandOption> SelectionOptions(OpenBounds bounds) {
    // Only Calendar leaves the ends at fixed calendar dates; SummaryPickers describes them as the
    // register's first arrival and last departure.
    const bool calendar = bounds == OpenBounds::Calendar;
    // bound("from", "desde", "desde 0000-01-01") describes --from as "llegadas desde esa fecha
    // (incluida); sin ella, desde 0000-01-01", with value FECHA and a date check.
    const auto bound = [](const char* name, const char* limit, const std::string& open) {
        return CommandOption{.option = Option(name,
                                              std::string("llegadas ") + limit +
                                                  " esa fecha (incluida); sin ella, " + open,
                                              "FECHA"),
                             .check = DateCheck(name)};
    };
    // The options come back in the order --from, --to, --name; --name is checked only as UTF-8
    // text.
    return {
        bound("from", "desde",
              calendar ? "desde 0000-01-01"
                       : "desde la primera llegada del registro, como \"Desde\" al abrir Resumen"),
        bound("to", "hasta",
              calendar ? "hasta 9999-12-31"
                       : "hasta la última salida del registro, como \"Hasta\" al abrir Resumen"),
        {.option = Option("name",
                          "nombres que contienen TEXTO (sin distinguir mayúsculas ASCII; \"%\" y "
                          "\"_\" son comodines, como en Resumen)",
                          "TEXTO"),
         .check = TextCheck("name")},
    };
}

CommandOption FormatOption(std::string table, std::string csv) {
    // The description is left empty because the words table and csv carry what each form means to
    // the command.
    return {.option = Option("format", "", "FORMATO"),
            .words = {{"table", std::move(table)}, {"csv", std::move(csv)}},
            .check = [](const std::string& value) -> std::optional<std::string> {
                // The match is exact and case-sensitive, so "CSV" is refused.
                if (value == "table" || value == "csv") {
                    return std::nullopt;
                }
                return "formato desconocido: " + value + " (table o csv)";
            }};
}

CommandOption CategoryOption() {
    std::vector<std::string> categories;
    // Completion offers every category from kFirstCategory to kLastCategory inclusive, each as a
    // decimal word.
    for (int category = kFirstCategory; category <= kLastCategory; ++category) {
        categories.push_back(std::to_string(category));
    }
    return {.option = Option(
                "category", "categoría del establecimiento (0 a 18); sin ella, la de Ajustes", "N"),
            .check = [](const std::string& value) -> std::optional<std::string> {
                if (ReadCategory(value)) {
                    return std::nullopt;
                }
                return "la categoría debe ser un número entero de 0 a 18: " + value;
            },
            .completion = ValueCompletion::Words(std::move(categories))};
}

CommandOption PersonsOption() {
    // There is no check or completion here, so this option does not enforce the 1 to 999 range its
    // description states.
    return {.option = Option("persons", "número de personas (1 a 999)", "P")};
}

CommandOption RatesOption() {
    return {.option = Option("rates", "", "TARIFAS"),
            .words = {{"original", "la tabla original (1 de julio de 2016) para todas las fechas"},
                      {"vigentes", "cada noche con las tarifas de la ley vigente en su fecha "
                                   "(desde el 1 de enero de 2018, el doble y un 25% en "
                                   "temporada baja)"}},
            .check = [](const std::string& value) -> std::optional<std::string> {
                if (value == "original" || value == "vigentes") {
                    return std::nullopt;
                }
                return "--rates debe ser original o vigentes: " + value;
            }};
}

// The option is marked with prints, as one whose output is a printout.
CommandOption PdfOption(std::string description) {
    return {.option = Option("pdf", description, "ARCHIVO"),
            .check = [](const std::string& value) -> std::optional<std::string> {
                // The value is refused when empty as well as when it is not UTF-8, so an accepted
                // --pdf always names some path.
                if (!value.empty() && ReadCommandLineText(value)) {
                    return std::nullopt;
                }
                return "--pdf necesita la ruta de un archivo";
            },
            .completion = ValueCompletion::Files("pdf"),
            .prints = true};
}
