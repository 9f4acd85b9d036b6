/*
 * Helpers the commands share: reading dates, category, rate rule and texts from the command line,
 * formatting quote figures, locating and opening the register, and writing to stdout with a result
 * that tells whether output was lost.
 */
#include "cli/CliSupport.h"

#include "cli/BatchQuote.h"
#include "cli/CommandInput.h"
#include "cli/Commands.h"
#include "core/Amounts.h"
#include "core/ProgramIdentity.h"
#include "register/StayRegister.h"
#include "register/factory/RegisterFactory.h"
#include "register/factory/RegisterLocation.h"
#include "settings/SettingsReaders.h"
#include "settings/SettingsStore.h"

#include <QFileInfo>

#include <cstdio>

// The ISO form is tried first; only when it fails is the display form tried.
std::optional<CalendarDate> ReadCommandLineDate(std::string_view text) {
    if (auto date = ParseIsoDate(text)) {
        return date;
    }
    return ParseDisplayDate(text);
}

// Without --category the stored setting is used, -1 when none is stored. A value that ReadCategory
// rejects also gives -1.
EstablishmentCategory ChosenCategory(const CommandInput& input) {
    const std::optional<std::string> option = input.Value("category");
    if (!option) {
        return DesktopSettings().GetProfileInt(SettingsKey::TipoHotel, -1);
    }
    return ReadCategory(*option).value_or(-1);
}

RateRule ChosenRatesRule(const CommandInput& input) {
    const std::optional<std::string> option = input.Value("rates");
    if (!option) {
        return RatesRule(DesktopSettings());
    }
    // Any value other than "vigentes" selects the original table.
    return *option == "vigentes" ? RateRule::InForceEachNight : RateRule::OriginalTable;
}

std::optional<QString> ReadCommandLineText(const std::string& text) {
    QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Bytes that are no UTF-8 come back as U+FFFD, so the text no longer encodes to them.
    if (decoded.toUtf8() != QByteArrayView(text.data(), static_cast<qsizetype>(text.size()))) {
        return std::nullopt;
    }
    return decoded;
}

std::string QuoteFiguresText(const TaxQuote& quote, std::string_view rateLabel) {
    std::string out = "Noches: " + std::to_string(quote.nights) + "\n";
    out += "Tarifa: " + std::string(rateLabel) + "\n";
    // The comma is the decimal separator for the printed amounts.
    out += "Bruto: " + FormatAmount(quote.bruto, ',') + " €\n";
    out += "IVA: " + FormatAmount(quote.iva, ',') + " €\n";
    out += "Total: " + FormatAmount(quote.total, ',') + " €\n";
    return out;
}

SettingsStore DesktopSettings() {
    return SettingsStore(QString::fromLatin1(ProgramIdentity::kProgram));
}

QString RegisterPath(const CommandInput& input) {
    const std::optional<std::string> option = input.Value("db");
    // Without --db, the default file name is resolved relative to the current directory.
    return option ? QString::fromStdString(*option)
                  : QString::fromLatin1(ProgramIdentity::kRegisterFile);
}

std::optional<std::string> RegisterOptionRefusal(const std::string& value) {
    // An empty or non-UTF-8 value is refused before any check for a password.
    if (value.empty() || !ReadCommandLineText(value)) {
        return "--db necesita la ruta de un archivo o la conexión de un servidor";
    }
    return PasswordRefusalFor(value);
}

std::optional<std::string> PasswordRefusalFor(const std::string& location) {
    if (!HoldsPassword(QString::fromStdString(location))) {
        return std::nullopt;
    }
    // The command line shows in every user's list of processes and stays in the shell's
    // history: the password goes in libpq's own files, as for the settings.
    return PasswordRefusal().toStdString();
}

FailureReporter KeepFailure(QString& failure) {
    return [&failure](const QString& message) { failure = message; };
}

std::unique_ptr<StayRegister> OpenRegister(const QString& location, bool createIfMissing,
                                           QString& error) {
    std::unique_ptr<StayRegister> stays = MakeStayRegister(location);
    QString opened = location;
    // A location that could have been a connection string says that it was taken for a file.
    const QString note = FileLocationNote(location);
    const auto noted = [&note](const QString& text) {
        return note.isEmpty() ? text : text + QStringLiteral(" (") + note + u')';
    };
    // Only a local file is checked for existence and made absolute; a server location is opened as
    // given.
    if (stays->IsLocalFile()) {
        const QFileInfo file(location);
        if (!createIfMissing && !file.exists()) {
            error = noted(QStringLiteral("no existe el registro %1").arg(location));
            return nullptr;
        }
        // An absolute path is always a file: SQLite would take ":memory:" or "file:..."
        // otherwise as a database that vanishes or as a URI.
        opened = file.absoluteFilePath();
    }
    if (!stays->Open(opened)) {
        error = noted(stays->LastOpenError());
        return nullptr;
    }
    // On failure, KeepFailure has already placed the reason in `error`.
    if (!stays->PrepareStays(createIfMissing, KeepFailure(error))) {
        return nullptr;
    }
    // An exemptions problem is only a warning; the register is still returned.
    if (const QString problem = stays->ExemptionsProblem(); !problem.isEmpty()) {
        PrintText(stderr, "tasvel-cli: aviso: " + problem.toStdString() + "\n");
    }
    return stays;
}

void PrintText(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

bool WriteOut(std::string& out) {
    const bool written = std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
    // `out` is emptied even when the write fails.
    out.clear();
    return written;
}

bool FinishOut() {
    // ferror also catches an earlier write that failed before this flush.
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}
