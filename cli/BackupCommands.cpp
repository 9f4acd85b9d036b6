// backup, backups and restore: copies of the register in the folder of copies, and a copy
// brought back as the register.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "copies/RegisterBackup.h"
#include "copies/RegisterRestore.h"
#include "core/Clock.h"
#include "register/factory/RegisterFactory.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

#include <string>

namespace {

constexpr std::string_view kBackupUsage =
    "Uso: tasvel-cli backup [--db RUTA] [--to CARPETA]\n"
    "\n"
    "Hace ahora una copia de seguridad del registro y escribe su ruta. La copia lleva el\n"
    "nombre del registro y el día (datos_AAAA-MM-DD.nxd para datos.nxd; la de hoy sustituye\n"
    "a la que hubiera de hoy), se comprueba antes de darle ese nombre y después se borran\n"
    "las copias viejas de ese registro: quedan las 14 más recientes y la última de cada uno\n"
    "de los 12 últimos meses. Solo su dueño puede leer la copia y la carpeta que se crea.\n"
    "\n"
    "  --db RUTA      el registro (por omisión datos.nxd en el directorio actual); tiene\n"
    "                 que existir\n"
    "  --to CARPETA   la carpeta de las copias (por omisión la del ajuste \"Carpeta copias\"\n"
    "                 del programa o, sin él, copias/ junto al registro)\n";

constexpr std::string_view kBackupsUsage =
    "Uso: tasvel-cli backups [--db RUTA]\n"
    "\n"
    "Lista las copias de seguridad del registro, de la más antigua a la más reciente: fecha,\n"
    "tamaño en bytes, número de estancias y ruta. Están en la carpeta del ajuste \"Carpeta\n"
    "copias\" del programa o, sin él, en copias/ junto al registro; las copias de otros\n"
    "registros de la misma carpeta no se listan.\n"
    "\n"
    "  --db RUTA      el registro (por omisión datos.nxd en el directorio actual)\n";

constexpr std::string_view kRestoreUsage =
    "Uso: tasvel-cli restore COPIA [--db RUTA]\n"
    "\n"
    "Devuelve al registro las estancias de una copia de seguridad. Antes comprueba la copia,\n"
    "y guarda el registro que sustituye en la carpeta de copias, con un nombre que acaba en\n"
    "_antes_de_restaurar.nxd. Si otro programa está usando el registro, no hace nada: cierre\n"
    "el programa y vuelva a intentarlo. COPIA es la ruta de la copia o su nombre en la\n"
    "carpeta de copias (tasvel-cli backups las lista).\n"
    "\n"
    "  --db RUTA      el registro (por omisión datos.nxd en el directorio actual)\n";

const QString kServerCopies = QStringLiteral(
    "un registro en un servidor se copia con las herramientas del servidor (pg_dump), o a un "
    "archivo con tasvel-cli copy");

// Copies are of a register file; a register on a server is copied by the server's own means.
bool CopiesApply(const QString& location) {
    return MakeStayRegister(location)->IsLocalFile();
}

std::string Native(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdString();
}

// The folder the desktop program writes its copies to, for this register.
QString ConfiguredCopiesFolder(const QString& registerPath) {
    return CopiesFolder(registerPath,
                        DesktopSettings().GetProfileString(SettingsKey::CarpetaCopias));
}

// A copy named without a folder is looked for in the folder of copies too.
QString FindCopy(const QString& given, const QString& folder) {
    if (QFileInfo::exists(given) || given.contains(u'/') || given.contains(u'\\')) {
        return given;
    }
    const QString inFolder = QDir(folder).filePath(given);
    return QFileInfo::exists(inFolder) ? inFolder : given;
}

} // namespace

int RunBackupCommand(CliArguments& arguments) {
    if (AnswerHelp(arguments, kBackupUsage)) {
        return kExitOk;
    }
    const std::optional<QString> path = TakeRegisterPath(arguments);
    const std::optional<std::string> to = arguments.TakeOption("--to");
    RefuseExtraArguments(arguments);
    if (!arguments.HasError() && to && to->empty()) {
        arguments.SetError("--to necesita una carpeta");
    }
    if (arguments.HasError()) {
        return UsageError("backup", arguments.Error(), kBackupUsage);
    }
    if (!CopiesApply(*path)) {
        return CommandFailure("backup", kServerCopies);
    }
    const QString folder =
        to ? CopiesFolder(*path, QString::fromUtf8(*to)) : ConfiguredCopiesFolder(*path);
    const CopyOutcome outcome = MakeRegisterCopy(*path, folder, Today());
    if (!outcome.made) {
        return CommandFailure("backup", outcome.failure);
    }
    PrintText(stdout, Native(outcome.path) + "\n");
    return kExitOk;
}

int RunBackupsCommand(CliArguments& arguments) {
    if (AnswerHelp(arguments, kBackupsUsage)) {
        return kExitOk;
    }
    const std::optional<QString> path = TakeRegisterPath(arguments);
    RefuseExtraArguments(arguments);
    if (arguments.HasError()) {
        return UsageError("backups", arguments.Error(), kBackupsUsage);
    }
    if (!CopiesApply(*path)) {
        return CommandFailure("backups", kServerCopies);
    }
    const QString folder = ConfiguredCopiesFolder(*path);
    const std::vector<CopyEntry> copies = ListCopies(folder, *path);
    if (copies.empty()) {
        PrintText(stdout, "No hay copias en " + Native(folder) + "\n");
        return kExitOk;
    }
    std::string out = "fecha | bytes | estancias | copia\n";
    for (const CopyEntry& copy : copies) {
        const std::string stays = copy.stays ? std::to_string(*copy.stays)
                                             : "no se puede leer: " + copy.failure.toStdString();
        out += FormatDisplayDate(copy.date) + " | " + std::to_string(copy.bytes) + " | " + stays +
               " | " + Native(copy.path) + "\n";
    }
    return WriteOut(out) ? kExitOk : kExitFailed;
}

int RunRestoreCommand(CliArguments& arguments) {
    if (AnswerHelp(arguments, kRestoreUsage)) {
        return kExitOk;
    }
    const std::optional<QString> path = TakeRegisterPath(arguments);
    const std::vector<std::string> copies = arguments.TakePositionals();
    if (!arguments.HasError() && copies.size() != 1) {
        arguments.SetError(copies.empty() ? "falta la copia" : "argumento de más: " + copies[1]);
    }
    if (arguments.HasError()) {
        return UsageError("restore", arguments.Error(), kRestoreUsage);
    }
    if (!CopiesApply(*path)) {
        return CommandFailure("restore", kServerCopies);
    }
    const QString folder = ConfiguredCopiesFolder(*path);
    const QString copy = FindCopy(QString::fromUtf8(copies.front()), folder);
    const RestoreOutcome outcome = RestoreRegister(copy, *path, folder, CurrentLocalTime());
    if (!outcome.restored) {
        QString failure = outcome.failure;
        if (outcome.inUse) {
            failure += QStringLiteral("; ciérrelo y vuelva a intentarlo (no se ha cambiado nada)");
        }
        return CommandFailure("restore", failure);
    }
    std::string out = "Registro restaurado desde " + Native(copy) + ": " +
                      std::to_string(outcome.stays) +
                      (outcome.stays == 1 ? " estancia\n" : " estancias\n");
    if (!outcome.keptPath.isEmpty()) {
        out += "El registro anterior se guardó en " + Native(outcome.keptPath) + "\n";
    }
    return WriteOut(out) ? kExitOk : kExitFailed;
}
