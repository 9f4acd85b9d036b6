#pragma once

#include "core/ProgramIdentity.h"

#include <QString>

// Keys of the section "Settings".
namespace SettingsKey {
inline const QString TipoHotel = QStringLiteral("Tipo Hotel");
inline const QString NombreHotel = QStringLiteral("Nombre Hotel");
inline const QString Direccion = QStringLiteral("Direccion");
inline const QString Ciudad = QStringLiteral("Ciudad");
inline const QString Nif = QStringLiteral("NIF");
inline const QString ReqReferencia = QStringLiteral("req_referencia");
inline const QString ReqNombre = QStringLiteral("req_nombre");
inline const QString Imprimir = QStringLiteral("imprimir");
// Which rates apply: 0 or missing the original table, 1 the law in force on each night.
inline const QString Tarifas = QStringLiteral("Tarifas");
// The folder of the register's copies; empty or missing: "copias" beside the register.
inline const QString CarpetaCopias = QStringLiteral("Carpeta copias");
// Where the register is: empty or missing the file "datos.nxd" in the current directory,
// otherwise a database server's connection string (never with a password in it).
inline const QString Registro = QStringLiteral("Registro");
} // namespace SettingsKey

// The per-user settings of the establishment, section "Settings" under the company key
// "Tarvenix" and the application's name. Nothing is cached: every read asks the store, every
// write goes to it at once. Readers pass their own defaults. Failures are never reported: a
// missing or unreadable value yields the reader's default, a failed write is ignored.
class SettingsStore {
  public:
    static inline const QString kCompanyKey = QString::fromLatin1(ProgramIdentity::kOrganization);

    // The store of the running application (QCoreApplication::applicationName()).
    SettingsStore();
    // The store of a named application, e.g. "tasvel" read from its command-line companion.
    explicit SettingsStore(QString applicationName);

    int GetProfileInt(const QString& key, int defaultValue) const;
    QString GetProfileString(const QString& key, const QString& defaultValue = {}) const;
    void WriteProfileInt(const QString& key, int value);
    void WriteProfileString(const QString& key, const QString& text);

    // Whether writes can reach the store at all (false for a settings file that is read-only,
    // a folder, or in a folder that cannot be written).
    bool IsWritable() const;

  private:
    QString applicationName_;
};
