#pragma once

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

class CommandInput;
class StayRegister;
class SettingsStore;

// What every command shares: reading dates, the category and texts from the command line,
// showing usage and failures, opening the register and writing the output.

// YYYY-MM-DD or DD/MM/YYYY.
std::optional<CalendarDate> ReadCommandLineDate(std::string_view text);

// The category given with --category, else the one stored by the desktop program (-1, no
// category, when none is stored).
EstablishmentCategory ChosenCategory(const CommandInput& input);

// The rates given with --rates ("original" or "vigentes"), else the rule stored by the desktop
// program ("Tarifas").
RateRule ChosenRatesRule(const CommandInput& input);

// A command-line text as UTF-8; no value when it is not valid UTF-8.
std::optional<QString> ReadCommandLineText(const std::string& text);

// The lines quote and save print for a computed stay: nights, rate, bruto, IVA and total.
std::string QuoteFiguresText(const TaxQuote& quote, std::string_view rateLabel);

// The settings of the desktop program, which the commands share.
SettingsStore DesktopSettings();

// The register named by --db: a file's path or a database server's connection string
// ("service=...", "host=... dbname=...", a postgresql:// URI); default "datos.nxd" in the
// current directory.
QString RegisterPath(const CommandInput& input);

// The refusal of a --db value: empty, no UTF-8, or holding a password.
std::optional<std::string> RegisterOptionRefusal(const std::string& value);

// The settings dialog's refusal when `location` is a connection string holding a password.
std::optional<std::string> PasswordRefusalFor(const std::string& location);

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
