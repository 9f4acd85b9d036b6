#pragma once

#include "cli/CliArguments.h"
#include "core/Categories.h"
#include "core/Dates.h"
#include "core/RateSchedule.h"
#include "core/TaxQuote.h"
#include "register/FailureReporter.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class StayRegister;
class SettingsStore;

// What every command shares: reading dates, the category and texts from the command line,
// showing usage and failures, opening the register and writing the output.

// YYYY-MM-DD or DD/MM/YYYY.
std::optional<CalendarDate> ReadCommandLineDate(std::string_view text);

// The category given on the command line, else the one stored by the desktop program (-1, no
// category, when none is stored). No value and `error` set when the option is no integer.
std::optional<EstablishmentCategory> ChosenCategory(const std::optional<std::string>& option,
                                                    std::string& error);

// The rates given with --rates ("original" or "vigentes"), else the rule stored by the desktop
// program ("Tarifas"). No value and `error` set for any other word.
std::optional<RateRule> ChosenRatesRule(const std::optional<std::string>& option,
                                        std::string& error);

// A command-line text as UTF-8; no value when it is not valid UTF-8.
std::optional<QString> ReadCommandLineText(const std::string& text);

// The lines quote and save print for a computed stay: nights, rate, bruto, IVA and total.
std::string QuoteFiguresText(const TaxQuote& quote, std::string_view rateLabel);

// True, with the usage printed to stdout, when the arguments ask for help (--help or -h).
bool AnswerHelp(CliArguments& arguments, std::string_view usage);
// Sets an error on `arguments` when any positional argument remains.
void RefuseExtraArguments(CliArguments& arguments);

// Prints "tasvel-cli COMMAND: message", a blank line and the usage to stderr; the usage status.
int UsageError(std::string_view command, const std::string& message, std::string_view usage);
// Prints "tasvel-cli COMMAND: message" to stderr; the failure status.
int CommandFailure(std::string_view command, const QString& message);

// The settings of the desktop program, which the commands share.
SettingsStore DesktopSettings();

// The register named by --db: a file's path or a database server's connection string
// ("service=...", "host=... dbname=...", a postgresql:// URI); default "datos.nxd" in the
// current directory. No value and an error set on `arguments` when the option is given empty
// or holds a password.
std::optional<QString> TakeRegisterPath(CliArguments& arguments);

// True, with the settings dialog's refusal set as the error of `arguments`, when `location`
// is a connection string holding a password.
bool RefusePassword(CliArguments& arguments, const QString& location);

// Opens the register at `location`. With `createIfMissing` a missing file, or a server
// database without the table, is given an empty table, as the desktop program does; otherwise
// it is refused, so a mistyped path never leaves an empty register behind. The arrival index
// is made where it is missing and can be. None, with the reason in `error`, on failure.
std::unique_ptr<StayRegister> OpenRegister(const QString& location, bool createIfMissing,
                                           QString& error);

// A reporter that keeps the register's error text in `failure`.
FailureReporter KeepFailure(QString& failure);

// Writes `out` to stdout and empties it; false when the output cannot be written.
bool WriteOut(std::string& out);
// Flushes stdout; false when some output was lost.
bool FinishOut();
