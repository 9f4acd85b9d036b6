#include "register/factory/RegisterLocation.h"

#include <libpq-fe.h>

#include <QFileInfo>
#include <QRegularExpression>

#include <string_view>

namespace {

bool LooksLikeConnection(const QString& location) {
    return location.contains(u'=') || location.startsWith(u"postgresql://") ||
           location.startsWith(u"postgres://");
}

// libpq's reading of a connection string: its options, or none with its reason.
struct ParsedConnection {
    explicit ParsedConnection(const QString& location) {
        char* error = nullptr;
        options = PQconninfoParse(location.toUtf8().constData(), &error);
        if (error != nullptr) {
            failure = QString::fromUtf8(error).trimmed(); // without libpq's final newline
            PQfreemem(error);
        }
    }
    ~ParsedConnection() { PQconninfoFree(options); }
    ParsedConnection(const ParsedConnection&) = delete;
    ParsedConnection& operator=(const ParsedConnection&) = delete;

    PQconninfoOption* options = nullptr;
    QString failure;
};

} // namespace

bool IsServerLocation(const QString& location) {
    if (!LooksLikeConnection(location) || QFileInfo::exists(location)) {
        return false;
    }
    return ParsedConnection(location).options != nullptr;
}

QString FileLocationNote(const QString& location) {
    if (!LooksLikeConnection(location)) {
        return {};
    }
    if (QFileInfo::exists(location)) {
        return QStringLiteral("se toma por un archivo, porque existe un archivo con ese nombre");
    }
    const ParsedConnection parsed(location);
    if (parsed.options != nullptr) {
        return {};
    }
    return QStringLiteral("se toma por un archivo: no es una conexión de PostgreSQL (%1)")
        .arg(parsed.failure);
}

bool HoldsPassword(const QString& location) {
    if (!LooksLikeConnection(location) || QFileInfo::exists(location)) {
        return false;
    }
    const ParsedConnection parsed(location);
    if (parsed.options == nullptr) {
        // Unreadable: judge by the text, so a secret is not stored through a typing slip.
        return location.contains(u"password", Qt::CaseInsensitive) ||
               location.contains(QRegularExpression(QStringLiteral("//[^/@]*:[^/@]*@")));
    }
    // libpq marks every option that carries a secret to be shown hidden ("*"): the password,
    // the password of the client's key (sslpassword), and any it learns later. A URI's password
    // (postgresql://user:secret@host) is read into the option "password".
    for (const PQconninfoOption* option = parsed.options; option->keyword != nullptr; ++option) {
        const bool secret =
            option->dispchar != nullptr && std::string_view(option->dispchar) == "*";
        if ((secret ||
             std::string_view(option->keyword).find("password") != std::string_view::npos) &&
            option->val != nullptr && *option->val != '\0') {
            return true;
        }
    }
    return false;
}

QString PasswordRefusal() {
    return QStringLiteral("La contraseña no se guarda en los ajustes. Quítela de la conexión y "
                          "póngala en el archivo de contraseñas de PostgreSQL (.pgpass) o en su "
                          "archivo de servicios.");
}
