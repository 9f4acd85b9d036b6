#include "cli/CliSupport.h"

#include "cli/Commands.h"
#include "core/Amounts.h"
#include "core/ProgramIdentity.h"
#include "register/StayRegister.h"
#include "register/factory/RegisterFactory.h"
#include "register/factory/RegisterLocation.h"
#include "settings/SettingsReaders.h"
#include "settings/SettingsStore.h"

#include <QFileInfo>

#include <charconv>
#include <cstdio>

std::optional<CalendarDate> ReadCommandLineDate(std::string_view text) {
    if (auto date = ParseIsoDate(text)) {
        return date;
    }
    return ParseDisplayDate(text);
}

std::optional<EstablishmentCategory> ChosenCategory(const std::optional<std::string>& option,
                                                    std::string& error) {
    if (!option) {
        return DesktopSettings().GetProfileInt(SettingsKey::TipoHotel, -1);
    }
    EstablishmentCategory category = 0;
    const char* end = option->data() + option->size();
    const auto [ptr, ec] = std::from_chars(option->data(), end, category);
    if (option->empty() || ec != std::errc{} || ptr != end) {
        error = "la categoría debe ser un número entero de 0 a 18: " + *option;
        return std::nullopt;
    }
    return category;
}

std::optional<RateRule> ChosenRatesRule(const std::optional<std::string>& option,
                                        std::string& error) {
    if (!option) {
        return RatesRule(DesktopSettings());
    }
    if (*option == "original") {
        return RateRule::OriginalTable;
    }
    if (*option == "vigentes") {
        return RateRule::InForceEachNight;
    }
    error = "--rates debe ser original o vigentes: " + *option;
    return std::nullopt;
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
    out += "Bruto: " + FormatAmount(quote.bruto, ',') + " €\n";
    out += "IVA: " + FormatAmount(quote.iva, ',') + " €\n";
    out += "Total: " + FormatAmount(quote.total, ',') + " €\n";
    return out;
}

bool AnswerHelp(CliArguments& arguments, std::string_view usage) {
    const bool help = arguments.TakeFlag("--help");
    if (help || arguments.TakeFlag("-h")) {
        PrintText(stdout, usage);
        return true;
    }
    return false;
}

void RefuseExtraArguments(CliArguments& arguments) {
    const std::vector<std::string> extra = arguments.TakePositionals();
    if (!extra.empty()) {
        arguments.SetError("argumento de más: " + extra.front());
    }
}

int UsageError(std::string_view command, const std::string& message, std::string_view usage) {
    PrintText(stderr, "tasvel-cli " + std::string(command) + ": " + message + "\n\n");
    PrintText(stderr, usage);
    return kExitUsage;
}

int CommandFailure(std::string_view command, const QString& message) {
    PrintText(stderr, "tasvel-cli " + std::string(command) + ": " + message.toStdString() + "\n");
    return kExitFailed;
}

SettingsStore DesktopSettings() {
    return SettingsStore(QString::fromLatin1(ProgramIdentity::kProgram));
}

std::optional<QString> TakeRegisterPath(CliArguments& arguments) {
    const std::optional<std::string> option = arguments.TakeOption("--db");
    if (!option) {
        return QString::fromLatin1(ProgramIdentity::kRegisterFile);
    }
    const std::optional<QString> path = ReadCommandLineText(*option);
    if (option->empty() || !path) {
        arguments.SetError("--db necesita la ruta de un archivo o la conexión de un servidor");
        return std::nullopt;
    }
    if (RefusePassword(arguments, *path)) {
        return std::nullopt;
    }
    return path;
}

bool RefusePassword(CliArguments& arguments, const QString& location) {
    if (!HoldsPassword(location)) {
        return false;
    }
    // The command line shows in every user's list of processes and stays in the shell's
    // history: the password goes in libpq's own files, as for the settings.
    arguments.SetError(PasswordRefusal().toStdString());
    return true;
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
    if (!stays->PrepareStays(createIfMissing, KeepFailure(error))) {
        return nullptr;
    }
    return stays;
}

void PrintText(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

bool WriteOut(std::string& out) {
    const bool written = std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
    out.clear();
    return written;
}

bool FinishOut() {
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}
