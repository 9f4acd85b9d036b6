#include "cli/RegisterOpening.h"

#include "cli/CommandInput.h"
#include "cli/CommandLineValues.h"
#include "cli/CommandOutput.h"
#include "core/ProgramIdentity.h"
#include "register/StayRegister.h"
#include "register/factory/RegisterFactory.h"
#include "register/factory/RegisterLocation.h"

#include <QFileInfo>

QString RegisterPath(const CommandInput& input) {
    const std::optional<std::string> option = input.Value("db");
    return option ? QString::fromStdString(*option)
                  : QString::fromLatin1(ProgramIdentity::kRegisterFile);
}

std::optional<std::string> RegisterOptionRefusal(const std::string& value) {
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
    if (const QString problem = stays->ExemptionsProblem(); !problem.isEmpty()) {
        PrintText(stderr, "tasvel-cli: aviso: " + problem.toStdString() + "\n");
    }
    return stays;
}
