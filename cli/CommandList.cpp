// The commands of tasvel-cli: what each is called, what its help says, the options and
// arguments it takes and the function that runs it. The usage texts, the parser and the bash
// completion are all made from these declarations.
#include "cli/CommandInput.h"
#include "cli/CommandLineValues.h"
#include "cli/Commands.h"
#include "cli/CommonOptions.h"
#include "cli/RegisterOpening.h"
#include "register/StayExemptions.h"

namespace {

// These sentences are reused in several commands' notes; kSelectionNote adds the rule for --from,
// --to and --name.
const std::string kDatesNote = "Las fechas se escriben AAAA-MM-DD o DD/MM/AAAA.";
const std::string kSelectionNote =
    kDatesNote + " Con --from, --to o --name solo cuentan las estancias cuya llegada es una "
                 "fecha de ese intervalo.";

// Descriptions are decoded as UTF-8 because they hold accented Spanish; the name is decoded as
// Latin-1. The option has no value name.
QCommandLineOption Flag(const char* name, const char* description) {
    return QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(description));
}

// The value name is what usage lines and the option list show after the option, e.g. "--ref
// REFERENCIA".
QCommandLineOption Valued(const char* name, const char* description, const char* valueName) {
    return QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(description),
                              QString::fromLatin1(valueName));
}

// The arguments of a command that takes none.
CommandArguments NoArguments() {
    return {};
}

// Returns first followed by more, keeping both orders. That order is the order of the help's
// option list, and of the usage line when a command declares no forms. The nested calls in list,
// totals and listing put the register option first, then the selection options, then the command's
// own.
std::vector<CommandOption> Joined(std::vector<CommandOption> first,
                                  const std::vector<CommandOption>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// Two usage forms. The first lists category, rates and persons before "LLEGADA SALIDA". The second
// leads with "--batch", lists only rates, and shows the input redirection where the dates would
// go.
CommandDeclaration Quote() {
    return {
        .name = "quote",
        .summary = "calcula el impuesto de una estancia, o de muchas con --batch",
        .description = {"Calcula el impuesto del turismo sostenible de una estancia. " +
                        kDatesNote},
        .options = {CategoryOption(),
                    RatesOption(),
                    PersonsOption(),
                    {.option =
                         Flag("batch", "lee líneas \"categoría,personas,llegada,salida\" (fechas "
                                       "AAAA-MM-DD) de la entrada estándar y escribe por cada una "
                                       "\"category,persons,arrival,departure,nights,bruto,iva,"
                                       "total,error\"")}},
        // The dates are checked with the stay, and --batch takes none.
        .arguments = {.syntax = "LLEGADA SALIDA", .most = CommandArguments::kAny},
        .forms = {{.options = {"category", "rates", "persons"}},
                  {.lead = "--batch", .options = {"rates"}, .tail = "< estancias.csv"}},
        .notes = {"Sin --rates se usa lo elegido en Ajustes; \"Tarifa\" es la de la noche de "
                  "llegada."},
        .run = RunQuoteCommand,
    };
}

// The counts of --exempt, read once: the save takes them from its input.
ReadValue ReadExemptCounts(const std::string& value) {
    // Runs during CommandInput::Check. A refusal becomes the usage error; an accepted value is
    // stored under the option's name. Non-UTF-8 bytes are refused first, so ParseExemptCounts only
    // sees valid text and fills fault when it returns nothing.
    const std::optional<QString> text = ReadCommandLineText(value);
    if (!text) {
        return {.refusal = "--exempt no es texto UTF-8 válido"};
    }
    QString fault;
    std::optional<StayExemptions> counts = ParseExemptCounts(*text, fault);
    if (!counts) {
        return {.refusal = "--exempt: " + fault.toStdString()};
    }
    // The std::any holds a StayExemptions. Read<StayExemptions>("exempt") returns it, and Read
    // with any other type returns null.
    return {.value = std::move(*counts)};
}

// The text of --exempt-note, read once: the save takes it from its input.
ReadValue ReadExemptNote(const std::string& value) {
    // The note is checked by ExemptionsFault on exemptions that carry only this note. The stored
    // value is the QString itself, so Read<QString> gets it back.
    const std::optional<QString> text = ReadCommandLineText(value);
    if (!text) {
        return {.refusal = "--exempt-note no es texto UTF-8 válido"};
    }
    StayExemptions exemptions;
    exemptions.note = *text;
    if (const std::optional<QString> fault = ExemptionsFault(exemptions)) {
        return {.refusal = "--exempt-note: " + fault->toStdString()};
    }
    return {.value = *text};
}

// run comes from Commands: either the printing program's save or RunSaveWithoutPrinting. ref, name
// and persons are marked required, so usage shows them without brackets. --print carries prints,
// so giving it sends the command to the printing program through NeedsPrinting.
CommandDeclaration Save(CommandFunction run) {
    return {
        .name = "save",
        .summary = "calcula una estancia y la guarda en el registro; con --print o --pdf "
                   "imprime además su recibo",
        .description = {"Calcula el impuesto de una estancia y la guarda en el registro, como "
                        "\"calcular\" y \"guardar\" en la ventana principal; escribe el número "
                        "del registro nuevo y las cifras."},
        .options =
            {RegisterOption(RegisterUse::CreatedIfMissing),
             {.option = Valued("ref", "referencia del huésped; vacía solo si Ajustes no la exige",
                               "REFERENCIA"),
              .check = TextCheck("ref"),
              .required = true},
             {.option =
                  Valued("name", "nombre del huésped; vacío solo si Ajustes no lo exige", "NOMBRE"),
              .check = TextCheck("name"),
              .required = true},
             {.option = PersonsOption().option, .required = true},
             {.option = Valued("exempt",
                               "personas exentas del impuesto, por motivo: menores (menores de "
                               "16 años), salud (estancia por motivos de salud: el paciente y "
                               "sus acompañantes), programa (programa social subvencionado por "
                               "una administración pública de la UE), fuerza-mayor; de 0 a 99 "
                               "cada uno, p. ej. menores=2,salud=1. No cuentan en --persons, "
                               "que son las personas que pagan y puede ser 0 si hay exentos",
                               "MOTIVO=N,..."),
              .read = ReadExemptCounts},
             {.option = Valued("exempt-note",
                               "texto que justifica los exentos (número de certificado, nombre "
                               "del programa), hasta 200 caracteres sin saltos de línea",
                               "TEXTO"),
              .read = ReadExemptNote},
             CategoryOption(),
             RatesOption(),
             {.option = Flag("print", "imprime además el recibo (\"Factura\") en la impresora "
                                      "predeterminada, como la ventana principal al guardar"),
              .prints = true},
             [] {
                 // An immediately invoked lambda lets the brace list hold a PdfOption that is
                 // changed after it is made.
                 CommandOption pdf = PdfOption("escribe el recibo en ese archivo PDF en vez de "
                                               "imprimirlo; si no se puede escribir, no se "
                                               "guarda nada");
                 // Joins --pdf to --print in usage, as "[--print | --pdf ...]"; the brackets
                 // follow --print's required value.
                 pdf.orPrevious = true;
                 return pdf;
             }()},
        // The dates are checked with the stay.
        .arguments = {.syntax = "LLEGADA SALIDA", .most = CommandArguments::kAny},
        .notes = {kDatesNote + " Sin --rates se usa lo elegido en Ajustes; se guarda como "
                               "precio la tarifa de la noche de llegada.",
                  "Una estancia rechazada escribe el mensaje del formulario en la salida de "
                  "errores, sale con 1 y no guarda nada. Sin impresora predeterminada, --print "
                  "guarda la estancia, avisa en la salida de errores y sale con 3."},
        .run = run,
    };
}

// Takes no arguments. The options are an existing register, the selection options with calendar
// bounds, and a format option whose two texts describe table output and CSV.
CommandDeclaration List() {
    return {
        .name = "list",
        .summary = "lista las estancias del registro, en tabla o en CSV para hoja de cálculo",
        .description = {"Lista las estancias del registro con las celdas de la lista de "
                        "Resumen: fechas DD/MM/AAAA, importes con coma decimal."},
        .options = Joined(
            {RegisterOption(RegisterUse::MustExist)},
            Joined(SelectionOptions(OpenBounds::Calendar),
                   {FormatOption("una línea por estancia, celdas separadas por \" | \" (por "
                                 "omisión)",
                                 "para una hoja de cálculo en español: UTF-8 con BOM, campos "
                                 "separados por \";\", líneas CRLF, comillas donde el campo "
                                 "lleva \";\", comillas o saltos de línea; una referencia o un "
                                 "nombre que empieza por = + - @ lleva delante un apóstrofo, "
                                 "para que no se tome por una fórmula")})),
        .arguments = NoArguments(),
        .notes = {kSelectionNote},
        .run = RunListCommand,
    };
}

// --by lists three words, each with an empty meaning. The option list therefore shows a single
// "--by PERIODO" entry with the long description, and usage shows "--by month|quarter|year".
CommandDeclaration Totals() {
    return {
        .name = "totals",
        .summary = "suma las estancias, también por mes, trimestre o año",
        .description = {"Suma las estancias como los totales de Resumen: registros, personas, "
                        "bruto, IVA y total."},
        .options = Joined(
            {RegisterOption(RegisterUse::MustExist)},
            Joined(SelectionOptions(OpenBounds::Calendar),
                   {{.option = Valued("by",
                                      "una línea por mes, trimestre o año de llegada, con las "
                                      "personas-noche (personas × noches), y una última línea "
                                      "con el total; los periodos van de --from (o la primera "
                                      "llegada) a --to (o la última llegada). Tras la columna "
                                      "total, las personas-noche en temporada alta (mayo a "
                                      "octubre) y baja, y las de las noches 1 a 8 y de la "
                                      "novena en adelante",
                                      "PERIODO"),
                     .words = {{"month", {}}, {"quarter", {}}, {"year", {}}},
                     .check = [](const std::string& value) -> std::optional<std::string> {
                         // Only these exact lowercase words pass. "--by Month" gives "periodo
                         // desconocido: Month (month, quarter o year)", which RunCommand prints as
                         // a usage error followed by the command's help.
                         if (value == "month" || value == "quarter" || value == "year") {
                             return std::nullopt;
                         }
                         return "periodo desconocido: " + value + " (month, quarter o year)";
                     }},
                    FormatOption("con --by, una línea por periodo, celdas separadas por \" | \" "
                                 "(por omisión)",
                                 "con --by, para una hoja de cálculo en español, como list "
                                 "--format csv; importes con coma decimal, sin separador de "
                                 "miles ni €")})),
        .arguments = NoArguments(),
        .notes = {kSelectionNote},
        .run = RunTotalsCommand,
    };
}

// least 1 makes Check stop a bare "delete" with "falta algún ID" before RunDeleteCommand runs. Any
// number of IDs is accepted after that.
CommandDeclaration Delete() {
    return {
        .name = "delete",
        .summary = "borra estancias del registro por su número",
        .description = {"Borra del registro las estancias con esos números, sin preguntar, y "
                        "escribe cuántas ha borrado (un número que no está en el registro no "
                        "cuenta). Si algún ID no es un número no se borra nada."},
        .options = {RegisterOption(RegisterUse::MustExist)},
        .arguments = {.syntax = "ID...",
                      .least = 1,
                      .most = CommandArguments::kAny,
                      .missing = "falta algún ID"},
        .run = RunDeleteCommand,
    };
}

// Takes exactly one argument. With none, Check reports the missing text; with more, it reports the
// extra text followed by the first surplus argument, so "receipt 4 7" gives "solo se imprime una
// estancia: 7". Because prints is set, a printing program always takes this command. Without one,
// run is null and RunCommand fails.
CommandDeclaration Receipt(CommandFunction run) {
    return {
        .name = "receipt",
        .summary = "imprime el recibo de una estancia guardada, o lo escribe en un PDF",
        .description = {"Imprime el recibo (\"Factura\") de la estancia con ese número, el mismo "
                        "que \"Imprimir\" en la lista de Resumen: referencia, nombre, fechas, "
                        "noches, personas e importes tal como los muestra la lista, con el "
                        "establecimiento de Ajustes y la hora de impresión."},
        .options = {RegisterOption(RegisterUse::MustExist),
                    PdfOption("escribe el recibo en ese archivo PDF (A4) en vez de imprimirlo en "
                              "la impresora predeterminada")},
        .arguments = {.syntax = "ID",
                      .least = 1,
                      .most = 1,
                      .missing = "falta el ID de la estancia",
                      .extra = "solo se imprime una estancia: "},
        .notes = {"Sale con 1, sin imprimir nada, si el número no está en el registro o no hay "
                  "impresora predeterminada."},
        .run = run,
        .prints = true,
    };
}

// Like list, but its selection options use the summary's pickers for open bounds rather than the
// calendar. It prints, so it takes the same path as receipt.
CommandDeclaration Listing(CommandFunction run) {
    return {
        .name = "listing",
        .summary = "imprime el listado del registro, o lo escribe en un PDF",
        .description = {"Imprime el listado del registro (\"Listado\"), el mismo que \"Imprimir "
                        "Listado\" en Resumen: el establecimiento, la hora, las fechas de "
                        "llegada, los totales y una línea por estancia con las celdas de la "
                        "lista."},
        .options = Joined({RegisterOption(RegisterUse::MustExist)},
                          Joined(SelectionOptions(OpenBounds::SummaryPickers),
                                 {PdfOption("escribe el listado en ese archivo PDF (A4) en vez "
                                            "de imprimirlo en la impresora predeterminada")})),
        .arguments = NoArguments(),
        .notes = {kDatesNote + " Sin --from, --to ni --name van todas las estancias, como al "
                               "abrir Resumen; con alguna, las que \"Filtrar\" mostraría. Un "
                               "registro vacío lleva la fecha de hoy. Sale con 1, sin imprimir "
                               "nada, si no hay impresora predeterminada."},
        .run = run,
        .prints = true,
    };
}

// The register must exist. --to names the folder, and its completion offers folders in the
// generated bash script.
CommandDeclaration Backup() {
    return {
        .name = "backup",
        .summary = "hace ahora una copia de seguridad del registro",
        .description = {"Hace ahora una copia de seguridad del registro y escribe su ruta. La "
                        "copia lleva el nombre del registro y el día (datos_AAAA-MM-DD.nxd para "
                        "datos.nxd; la de hoy sustituye a la que hubiera de hoy), se comprueba "
                        "antes de darle ese nombre y después se borran las copias viejas de ese "
                        "registro: quedan las 14 más recientes y la última de cada uno de los 12 "
                        "últimos meses. Solo su dueño puede leer la copia y la carpeta que se "
                        "crea."},
        .options = {RegisterOption(RegisterUse::MustExist),
                    {.option = Valued("to",
                                      "la carpeta de las copias (por omisión la del ajuste "
                                      "\"Carpeta copias\" del programa o, sin él, copias/ junto "
                                      "al registro)",
                                      "CARPETA"),
                     .check = [](const std::string& value) -> std::optional<std::string> {
                         // An empty value, such as "--to=", is the only one refused here; whether
                         // the folder exists is left to RunBackupCommand.
                         if (!value.empty()) {
                             return std::nullopt;
                         }
                         return "--to necesita una carpeta";
                     },
                     .completion = ValueCompletion::Folders()}},
        .arguments = NoArguments(),
        .run = RunBackupCommand,
    };
}

// The register option is declared with RegisterUse::Either, unlike backup, which needs MustExist.
CommandDeclaration Backups() {
    return {
        .name = "backups",
        .summary = "lista las copias de seguridad del registro",
        .description = {"Lista las copias de seguridad del registro, de la más antigua a la más "
                        "reciente: fecha, tamaño en bytes, número de estancias y ruta. Están en "
                        "la carpeta del ajuste \"Carpeta copias\" del programa o, sin él, en "
                        "copias/ junto al registro; las copias de otros registros de la misma "
                        "carpeta no se listan."},
        .options = {RegisterOption(RegisterUse::Either)},
        .arguments = NoArguments(),
        .run = RunBackupsCommand,
    };
}

// Takes exactly one argument, COPIA; none gives "falta la copia". The argument is completed as
// files with "nxd" passed to the completion.
CommandDeclaration Restore() {
    return {
        .name = "restore",
        .summary = "devuelve al registro las estancias de una copia de seguridad",
        .description = {"Devuelve al registro las estancias de una copia de seguridad. Antes "
                        "comprueba la copia, y guarda el registro que sustituye en la carpeta de "
                        "copias, con un nombre que acaba en _antes_de_restaurar.nxd. Si otro "
                        "programa está usando el registro, no hace nada: cierre el programa y "
                        "vuelva a intentarlo. COPIA es la ruta de la copia o su nombre en la "
                        "carpeta de copias (tasvel-cli backups las lista)."},
        .options = {RegisterOption(RegisterUse::Either)},
        .arguments = {.syntax = "COPIA",
                      .least = 1,
                      .most = 1,
                      .missing = "falta la copia",
                      .completion = ValueCompletion::Files("nxd")},
        .run = RunRestoreCommand,
    };
}

// Takes no register option, because both registers are arguments. least and most are both 2, so
// fewer gives "faltan el origen y el destino". Each argument goes through PasswordRefusalFor in
// Check, and the first refusal stops the command before RunCopyCommand.
CommandDeclaration Copy() {
    return {
        .name = "copy",
        .summary = "copia un registro de un archivo a un servidor PostgreSQL o al revés",
        .description = {"Copia todas las estancias del registro ORIGEN al registro DESTINO, cada "
                        "una con su número, y escribe cuántas ha copiado. Cada registro es la "
                        "ruta de un archivo o la conexión de un servidor PostgreSQL "
                        "(\"service=recepcion\", \"host=... dbname=...\" o "
                        "\"postgresql://...\"). Un destino que no existe se crea. Un destino que "
                        "ya tiene estancias se rechaza, salvo con --append. Antes de confirmar "
                        "la copia comprueba que el destino recibió las mismas estancias, "
                        "personas y sumas que se copiaron (los importes con dos decimales, como "
                        "se guardan); si algo falla o no cuadra no se copia nada. Mientras copia "
                        "a un servidor, los demás puestos siguen guardando."},
        .options = {{.option = Flag("append", "añade las estancias a las que ya tiene el destino, "
                                              "con números nuevos")}},
        .arguments = {.syntax = "ORIGEN DESTINO",
                      .least = 2,
                      .most = 2,
                      .missing = "faltan el origen y el destino",
                      .check = PasswordRefusalFor,
                      .completion = ValueCompletion::Files("nxd")},
        .run = RunCopyCommand,
    };
}

} // namespace

// The list order is the order ProgramHelp prints and FindCommand searches. Without printing runs,
// save gets RunSaveWithoutPrinting, and receipt and listing get no run function. They then fail
// unless RunCommandLine hands them to a printing program.
CommandList Commands(const PrintingRuns* printing) {
    return {
        Quote(),
        Save(printing != nullptr ? printing->save : RunSaveWithoutPrinting),
        List(),
        Totals(),
        Delete(),
        Receipt(printing != nullptr ? printing->receipt : nullptr),
        Listing(printing != nullptr ? printing->listing : nullptr),
        Backup(),
        Backups(),
        Restore(),
        Copy(),
    };
}

// A linear search comparing Name(), which has no leading dashes: "db", not "--db". The first
// option with a matching name wins, and the result is null when there is none. The pointer points
// into options.
const CommandOption* CommandDeclaration::FindOption(const std::string& optionName) const {
    for (const CommandOption& option : options) {
        if (option.Name() == optionName) {
            return &option;
        }
    }
    return nullptr;
}

// An exact, case-sensitive match, so "Quote" finds nothing and RunCommandLine reports an unknown
// command. The pointer is valid only while commands lives.
const CommandDeclaration* FindCommand(const CommandList& commands, const std::string& name) {
    for (const CommandDeclaration& command : commands) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}
