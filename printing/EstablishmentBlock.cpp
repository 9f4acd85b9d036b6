#include "printing/EstablishmentBlock.h"

#include "core/Categories.h"
#include "settings/SettingsStore.h"

QString StoredCategoryText(const SettingsStore& settings) {
    const std::string_view text = CategoryText(settings.GetProfileInt(SettingsKey::TipoHotel, 0));
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString EstablishmentBlock(const SettingsStore& settings) {
    return StoredCategoryText(settings) + u'\r' +
           settings.GetProfileString(SettingsKey::NombreHotel) + u'\r' +
           settings.GetProfileString(SettingsKey::Direccion) + u'\r' +
           settings.GetProfileString(SettingsKey::Ciudad) + u'\r' + QStringLiteral("NIF: ") +
           settings.GetProfileString(SettingsKey::Nif);
}
