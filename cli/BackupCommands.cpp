// backup, backups and restore: copies of the register in the folder of copies, and a copy
// brought back as the register.
#include "cli/CommandInput.h"
#include "cli/Commands.h"
#include "cli/DesktopSettings.h"
#include "cli/RegisterOpening.h"
#include "copies/RegisterBackup.h"
#include "copies/RegisterRestore.h"
#include "core/Clock.h"
#include "register/factory/RegisterFactory.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

#include <string>

namespace {

// The message each of the three commands gives, before reading or writing anything, when the
// register is on a database server rather than in a file.
const QString kServerCopies = QStringLiteral(
    "un registro en un servidor se copia con las herramientas del servidor (pg_dump), o a un "
    "archivo con tasvel-cli copy");

// Copies are of a register file; a register on a server is copied by the server's own means.
bool CopiesApply(const QString& location) {
    // A register object is made for the location only to ask whether it is a local file; nothing
    // here opens it.
    return MakeStayRegister(location)->IsLocalFile();
}

// Paths are printed absolute and with the platform's separators, whatever form they were given in.
std::string Native(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdString();
}

// The folder the desktop program writes its copies to, for this register.
QString ConfiguredCopiesFolder(const QString& registerPath) {
    // The desktop program's CarpetaCopias setting is passed on as read, and CopiesFolder settles
    // the folder from it and the register's path.
    return CopiesFolder(registerPath,
                        DesktopSettings().GetProfileString(SettingsKey::CarpetaCopias));
}

// A copy named without a folder is looked for in the folder of copies too.
QString FindCopy(const QString& given, const QString& folder) {
    // A name that exists as given, or that holds either kind of separator, is used as it stands.
    // So "copia.nxd", when absent from the working directory, becomes that file in the folder of
    // copies if it is there, and otherwise comes back unchanged for RestoreRegister to deal with.
    if (QFileInfo::exists(given) || given.contains(u'/') || given.contains(u'\\')) {
        return given;
    }
    const QString inFolder = QDir(folder).filePath(given);
    return QFileInfo::exists(inFolder) ? inFolder : given;
}

} // namespace

int RunBackupCommand(const CommandInput& input) {
    const std::optional<QString> path = RegisterPath(input);
    const std::optional<std::string> to = input.Value("to");
    // Server registers are refused before any folder is worked out.
    if (!CopiesApply(*path)) {
        return input.Failure(kServerCopies);
    }
    // A --to value takes the place of the configured folder; either way CopiesFolder gets the
    // register's path too.
    const QString folder =
        to ? CopiesFolder(*path, QString::fromUtf8(*to)) : ConfiguredCopiesFolder(*path);
    const CopyOutcome outcome = MakeRegisterCopy(*path, folder, Today());
    if (!outcome.made) {
        return input.Failure(outcome.failure);
    }
    // On success only the new copy's path is printed, on one line.
    PrintText(stdout, Native(outcome.path) + "\n");
    return kExitOk;
}

int RunBackupsCommand(const CommandInput& input) {
    const std::optional<QString> path = RegisterPath(input);
    if (!CopiesApply(*path)) {
        return input.Failure(kServerCopies);
    }
    const QString folder = ConfiguredCopiesFolder(*path);
    const std::vector<CopyEntry> copies = ListCopies(folder, *path);
    // An empty folder is not a failure: it is reported and the command exits with kExitOk.
    if (copies.empty()) {
        PrintText(stdout, "No hay copias en " + Native(folder) + "\n");
        return kExitOk;
    }
    std::string out = "fecha | bytes | estancias | copia\n";
    for (const CopyEntry& copy : copies) {
        // A copy whose stays cannot be counted is still listed, with the reason in the stays
        // column.
        const std::string stays = copy.stays ? std::to_string(*copy.stays)
                                             : "no se puede leer: " + copy.failure.toStdString();
        out += FormatDisplayDate(copy.date) + " | " + std::to_string(copy.bytes) + " | " + stays +
               " | " + Native(copy.path) + "\n";
    }
    return WriteOut(out) ? kExitOk : kExitFailed;
}

int RunRestoreCommand(const CommandInput& input) {
    const std::optional<QString> path = RegisterPath(input);
    const std::vector<std::string>& copies = input.Arguments();
    if (!CopiesApply(*path)) {
        return input.Failure(kServerCopies);
    }
    const QString folder = ConfiguredCopiesFolder(*path);
    // The first argument names the copy to bring back.
    const QString copy = FindCopy(QString::fromUtf8(copies.front()), folder);
    const RestoreOutcome outcome = RestoreRegister(copy, *path, folder, CurrentLocalTime());
    if (!outcome.restored) {
        QString failure = outcome.failure;
        // When the register is in use, the message adds that nothing was changed.
        if (outcome.inUse) {
            failure += QStringLiteral("; ciérrelo y vuelva a intentarlo (no se ha cambiado nada)");
        }
        return input.Failure(failure);
    }
    std::string out = "Registro restaurado desde " + Native(copy) + ": " +
                      std::to_string(outcome.stays) +
                      (outcome.stays == 1 ? " estancia\n" : " estancias\n");
    // keptPath is empty when no earlier register was kept, and then this line is not printed.
    if (!outcome.keptPath.isEmpty()) {
        out += "El registro anterior se guardó en " + Native(outcome.keptPath) + "\n";
    }
    return WriteOut(out) ? kExitOk : kExitFailed;
}
