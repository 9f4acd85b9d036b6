#include "register/factory/RegisterFactory.h"

#include "register/factory/RegisterLocation.h"
#include "register/file/FileStayRegister.h"
#include "register/server/ServerStayRegister.h"

std::unique_ptr<StayRegister> MakeStayRegister(const QString& location) {
    if (IsServerLocation(location)) {
        return std::make_unique<ServerStayRegister>();
    }
    return std::make_unique<FileStayRegister>();
}

LocationCheck CheckRegisterLocation(const QString& location) {
    // A connection with a secret is never used from the settings, not even to try it: it could
    // not be stored, and the clerk would learn to type the secret there.
    if (HoldsPassword(location)) {
        return {false, PasswordRefusal()};
    }
    const std::unique_ptr<StayRegister> stays = MakeStayRegister(location);
    if (stays->IsLocalFile()) {
        return {false, QStringLiteral("Escriba la conexión del servidor: \"service=recepcion\", "
                                      "\"host=... dbname=...\" o \"postgresql://...\". Vacío, el "
                                      "registro es el archivo datos.nxd.")};
    }
    if (!stays->Open(location)) {
        return {false, QStringLiteral("No se puede conectar:\n%1").arg(stays->LastOpenError())};
    }
    QString failure;
    const QString tableNote =
        stays->PrepareStays(false, [&failure](const QString& message) { failure = message; })
            ? QStringLiteral("La tabla de estancias está lista.")
            : QStringLiteral("Aún no hay tabla de estancias: ") + failure;
    return {true,
            QStringLiteral("Conexión correcta: %1.\n%2").arg(stays->Description(), tableNote)};
}
